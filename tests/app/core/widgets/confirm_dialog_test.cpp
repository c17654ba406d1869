#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace qor {
namespace {

class ConfirmDialogTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    test::ThemeStateTest::TearDown();
  }
  static ConfirmDialogTexts texts(QString yes = QStringLiteral("Remove")) {
    return {.dialogKey = QStringLiteral("ask"),
            .heading = QStringLiteral("Remove <b>Ridge</b> Runners?"),
            .headingKey = QStringLiteral("ask-title"),
            .text = QStringLiteral("Their riders stay."),
            .textKey = QStringLiteral("ask-text"),
            .yes = yes,
            .yesKey = QStringLiteral("ask-yes"),
            .noKey = QStringLiteral("ask-no")};
  }
  VirtualClock clock;
  QWidget window;
};

TEST_F(ConfirmDialogTest, OnlyTheYesButtonAnswersTrue) {
  const struct {
    const char* name;
    std::function<void(QorModal*)> answer;
    bool expected;
  } cases[] = {
      {"yes", [](QorModal* m) { test::find<QPushButton>(m, QStringLiteral("ask-yes"))->click(); }, true},
      {"cancel", [](QorModal* m) { test::find<QPushButton>(m, QStringLiteral("ask-no"))->click(); }, false},
      {"scrim", [](QorModal* m) { QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(5, 5)); }, false},
      {"escape", [](QorModal*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<bool> answer;
    auto ask = [&]() -> QCoro::Task<> {
      ConfirmDialogOptions options;
      answer = co_await confirmInDialog(&window, texts(), std::move(options));
    };
    startDetached(ask());
    QorModal* modal = QorModal::topmost(&window);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->kind(), QorModal::Kind::dialog);
    c.answer(modal);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.expected);
    test::pumpEvents();
    EXPECT_EQ(QorModal::topmost(&window), nullptr);
  }
}

TEST_F(ConfirmDialogTest, ShowsItsTextsPlainUnderTheGivenKeys) {
  QorModal* modal = QorModal::open(&window, qorConfirmDialog(texts()), {.kind = QorModal::Kind::dialog});
  test::pumpEvents();
  ASSERT_NE(modal->findChild<QWidget*>(QStringLiteral("ask")), nullptr);
  auto* heading = test::find<QLabel>(modal, QStringLiteral("ask-title"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->text(), QStringLiteral("Remove <b>Ridge</b> Runners?"));
  EXPECT_EQ(heading->textFormat(), Qt::PlainText) << "names from outside are never rich text";
  EXPECT_EQ(test::find<QLabel>(modal, QStringLiteral("ask-text"))->text(), QStringLiteral("Their riders stay."));
  EXPECT_EQ(test::find<QPushButton>(modal, QStringLiteral("ask-no"))->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(test::find<QPushButton>(modal, QStringLiteral("ask-yes"))->text(), QStringLiteral("Remove"));
  modal->close();
  test::pumpEvents();
}

TEST_F(ConfirmDialogTest, TheButtonsStackOnlyWhereTheyDoNotFitSideBySide) {
  const struct {
    int width;
    QString yes;
    bool stacked;
  } cases[] = {
      {1200, QStringLiteral("Remove"), false},
      {360, QStringLiteral("Remove"), false},
      {1200, QStringLiteral("Break the contract and pay"), false},
      {360, QStringLiteral("Break the contract and pay"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " px, " << c.yes.toStdString());
    window.resize(c.width, 700);
    test::pumpEvents();
    QorModal* modal = QorModal::open(&window, qorConfirmDialog(texts(c.yes)), {.kind = QorModal::Kind::dialog});
    test::pumpEvents();
    auto* actions = modal->findChild<QorDialogActions*>();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->isStacked(), c.stacked);
    auto* yes = test::find<QPushButton>(modal, QStringLiteral("ask-yes"));
    auto* no = test::find<QPushButton>(modal, QStringLiteral("ask-no"));
    if (c.stacked) {
      EXPECT_LT(yes->y(), no->y()) << "the confirming button on top";
      EXPECT_EQ(yes->width(), actions->width());
    } else {
      EXPECT_LT(no->x(), yes->x()) << "the confirming button last";
    }
    EXPECT_LE(modal->panel()->geometry().right(), window.width() - 1) << "the dialog stays inside the window";
    modal->close();
    test::pumpEvents();
  }
}

TEST_F(ConfirmDialogTest, AScrollingTextIsAsTallAsItNeedsAndScrollsOnlyPastItsCap) {
  window.resize(800, 420);
  test::pumpEvents();
  const QString longText =
      QStringList(40, QStringLiteral("Every line of this text is long enough to wrap at least once.")).join(u' ');
  const struct {
    QString text;
    bool scrolls;
  } cases[] = {{QStringLiteral("Their riders stay."), false}, {longText, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scrolls ? "long" : "short");
    ConfirmDialogTexts t = texts();
    t.text = c.text;
    QorModal* modal =
        QorModal::open(&window, qorConfirmDialog(t, {.scrollingText = true}), {.kind = QorModal::Kind::dialog});
    test::pumpEvents();
    auto* box = modal->findChild<QScrollArea*>(QStringLiteral("qor-confirm-text-scroll"));
    ASSERT_NE(box, nullptr);
    auto* label = test::find<QLabel>(modal, QStringLiteral("ask-text"));
    EXPECT_TRUE(box->isAncestorOf(label));
    EXPECT_EQ(box->verticalScrollBar()->maximum() > 0, c.scrolls);
    if (!c.scrolls) {
      EXPECT_EQ(box->height(), label->height()) << "no band under a short text";
    }
    auto* yes = test::find<QPushButton>(modal, QStringLiteral("ask-yes"));
    const QRect seen = QRect(yes->mapTo(&window, QPoint(0, 0)), yes->size());
    EXPECT_TRUE(window.rect().contains(seen)) << "the yes button is in view without scrolling the dialog";
    modal->close();
    test::pumpEvents();
  }
}

}  // namespace
}  // namespace qor
