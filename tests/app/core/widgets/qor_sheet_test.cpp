/*
 * Opens modal sheets and dialogs over one real, active window and checks what they show, where
 * they sit and what they answer. Most tests follow one path: a builder makes the content, the
 * modal is found or returned at once, synthetic clicks and keys act on it, and the answer a
 * detached coroutine stored is read back. The reduce-motion override decides the timing: with it
 * on, opening and closing finish inside the call, and with it off the virtual clock has to be
 * advanced. Two further tests drive MeasureSize and ReservedHeight on the same clock. The override
 * and the text scale live outside the fixture, so each test has to leave them as it found them.
 */
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/measure_size.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/pool_threads.h"
#include "tests/support/harness/test_helpers.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace qor {
namespace {

using namespace std::chrono_literals;

class QorSheetTest : public test::ThemeStateTest {
 protected:
  // The window has to be active before a test body runs: the tests send keys to
  // QApplication::focusWidget(), which is null while the application has no active window. A
  // failed ASSERT here makes the test framework skip the body, so no test goes on without focus.
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Both settings are global, so a test that leaves reduced motion forced or the scale at 1.3
  // would change the tests after it. They are put back before the base fixture takes its own state
  // down.
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    setQorTextScale(1.0);
    test::ThemeStateTest::TearDown();
  }
  // The content most tests open: two focusable controls, one of which answers. The box is returned
  // without a parent, and its layout makes the field and the button its children, so they go when
  // it goes.
  static QWidget* twoFields(QorModal& modal) {
    auto* box = new QWidget();
    auto* column = new QVBoxLayout(box);
    column->addWidget(new QLineEdit());
    auto* pick = new QPushButton(QStringLiteral("Pick"));
    pick->setObjectName(QStringLiteral("pick"));
    // The modal is also the connection's context object, so the handler that holds a reference to
    // it is disconnected when the modal is destroyed.
    QObject::connect(pick, &QPushButton::clicked, &modal, [&modal] { modal.close(QVariant(42)); });
    column->addWidget(pick);
    return box;
  }
  // Declared before the window, so it is destroyed after it: members go in reverse order, and the
  // window's widgets can still meet the clock while they are torn down.
  VirtualClock clock;
  QWidget window;
};

// With motion reduced the whole exchange is synchronous. The click runs the handler in twoFields,
// that closes the modal with 42, the coroutine resumes and stores its answer, and this has all
// happened when mouseClick() returns, so no clock step is needed.
TEST_F(QorSheetTest, SheetAnswersWithItsValueOrNone) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // Two levels of optional tell two things apart: the outer one is set once the coroutine has
  // finished, the inner one only if the sheet was closed with a value.
  std::optional<std::optional<int>> answer;
  // A coroutine lambda keeps its captures in the lambda object and not in the coroutine's frame,
  // so ask has to stay alive until the task it started is done.
  auto ask = [&]() -> QCoro::Task<> { answer = co_await showQorSheet<int>(&window, twoFields); };
  startDetached(ask());
  // The detached task runs up to its first suspension before startDetached() returns, so the modal
  // is already there without pumping events.
  QorModal* modal = QorModal::topmost(&window);
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->objectName(), QStringLiteral("qor-sheet"));
  EXPECT_DOUBLE_EQ(modal->shown(), 1.0) << "reduce motion: open at once";
  // QRect::bottom() is the last row covered, top + height - 1: a sheet that touches the lower edge
  // of the 600 px window reads 599.
  EXPECT_EQ(modal->panel()->geometry().bottom(), window.height() - 1) << "a bottom sheet";
  EXPECT_TRUE(modal->panel()->isAncestorOf(QApplication::focusWidget())) << "focus moves into the sheet";
  QTest::mouseClick(test::find<QPushButton>(modal, QStringLiteral("pick")), Qt::LeftButton);
  ASSERT_TRUE(answer.has_value()) << "closes without animation";
  EXPECT_EQ(*answer, std::optional<int>(42));

  // Without the reset, the 42 from the first round would satisfy the check below even if Escape
  // did nothing.
  answer.reset();
  startDetached(ask());
  modal = QorModal::topmost(&window);
  // The key goes to the focused control inside the panel, not to the modal, so this also checks
  // that Escape gets from there to the modal.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, std::nullopt) << "Escape dismisses with none";
}

// A moving background under a sheet repaints its scrim with every frame:
// a fill that tall went to the raster engine's thread pool, which woke its
// threads thirty times a second for a few rows of pixels each.
TEST_F(QorSheetTest, TheScrimRepaintsOnThePaintingThread) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  window.resize(800, 1200);
  auto ask = [&]() -> QCoro::Task<> { co_await showQorSheet(&window, twoFields); };
  startDetached(ask());
  QorModal* modal = QorModal::topmost(&window);
  ASSERT_NE(modal, nullptr);
  ASSERT_EQ(modal->height(), 1200);
  // Filled with opaque white first, so that a scrim that painted nothing is seen as an unchanged
  // pixel.
  QImage frame(modal->size(), QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::white);
  if (!test::PoolThreads::listed()) GTEST_SKIP() << "the system does not list a process's threads";
  // Made directly before the render, after the window and the sheet have done their own first
  // painting, so that the check below is about the render alone.
  const test::PoolThreads pool;
  // Empty render flags leave out the child widgets, which the default flags would draw. What lands
  // in the image is the modal's own painting, so the panel cannot cover the scrim at the bottom
  // where the second pixel is read.
  modal->render(&frame, QPoint(), QRegion(modal->rect()), QWidget::RenderFlags());
  EXPECT_FALSE(pool.started());
  EXPECT_NE(frame.pixel(5, 5), qRgb(255, 255, 255)) << "the scrim is painted";
  EXPECT_EQ(frame.pixel(5, 1195), frame.pixel(5, 5)) << "all the way down";
  // Lets the suspended coroutine finish while the lambda and the window it uses still exist.
  modal->close(QVariant());
}

TEST_F(QorSheetTest, FocusStaysInsideAndTheScrimDismisses) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // A focusable control outside the modal gives Tab somewhere to escape to; with nothing focusable
  // underneath, the loop below would prove little.
  auto* under = new QPushButton(QStringLiteral("Under"), &window);
  under->show();
  std::optional<std::optional<QVariant>> answer;
  auto ask = [&]() -> QCoro::Task<> { answer = co_await showQorSheet(&window, twoFields); };
  startDetached(ask());
  QorModal* modal = QorModal::topmost(&window);
  // Five presses are more than the content has controls, so focus has to pass the last one and
  // wrap round inside the panel.
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(modal->panel()->isAncestorOf(QApplication::focusWidget())) << "tab " << i;
  }
  // The sheet hangs on the bottom edge, so a point near the top left corner hits the scrim and not
  // the panel.
  QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->has_value());
}

// A content that names a focus proxy opens with that field focused, not
// with its first control.
TEST_F(QorSheetTest, FocusGoesToTheFieldTheContentNames) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  // Set by the builder, which runs while the dialog opens; it is therefore valid by the time the
  // focus is compared.
  QLineEdit* second = nullptr;
  auto build = [&second](QorModal& modal) {
    QWidget* box = twoFields(modal);
    second = new QLineEdit();
    box->layout()->addWidget(second);
    // The named field is added last. Focus that simply went to the first control would land on the
    // line edit from twoFields, and the comparison below would fail.
    box->setFocusProxy(second);
    return box;
  };
  std::optional<std::optional<QVariant>> answer;
  auto ask = [&]() -> QCoro::Task<> { answer = co_await showQorDialog(&window, build); };
  startDetached(ask());
  QorModal* modal = QorModal::topmost(&window);
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), second);
  modal->close(QVariant());
  ASSERT_TRUE(answer.has_value());
}

// Runs the timed path: no answer may arrive before the leaving animation is over, and a dialog
// opened with false as its last argument ignores the user's ways of dismissing it but still obeys
// close().
TEST_F(QorSheetTest, AnimatedOpenAndCloseAndTheStubbornDialog) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  const QorOverlayAnimation motion = qorOverlayAnimation(&window);
  // These two durations explain the clock steps below: 300 ms outlasts the 250 ms opening, and 200
  // ms outlasts the 150 ms closing.
  EXPECT_EQ(motion.inDuration, 250ms);
  EXPECT_EQ(motion.outDuration, 150ms);
  std::optional<std::optional<QVariant>> answer;
  auto ask = [&]() -> QCoro::Task<> { answer = co_await showQorDialog(&window, twoFields, false); };
  startDetached(ask());
  QorModal* modal = QorModal::topmost(&window);
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->objectName(), QStringLiteral("qor-dialog"));
  // Virtual time stands still until it is advanced, so the dialog is caught part way in, however
  // slow the machine is.
  EXPECT_LT(modal->shown(), 1.0);
  clock.advance(300ms);
  EXPECT_DOUBLE_EQ(modal->shown(), 1.0);
  QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // If the click or Escape had started a close, its 150 ms would be over by now and the answer
  // would be set. Checking without this step would miss a close still under way.
  clock.advance(300ms);
  EXPECT_FALSE(answer.has_value()) << "not dismissible: neither the scrim nor Escape closes it";
  modal->close(QVariant(QStringLiteral("yes")));
  EXPECT_FALSE(answer.has_value()) << "still leaving";
  clock.advance(200ms);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->value().toString(), QStringLiteral("yes"));
}

TEST_F(QorSheetTest, MeasureSizeReportsOnlyWhenStill) {
  // Declared before the measuring widget because its callback still writes here while the widget
  // is being destroyed.
  std::vector<QSize> reports;
  auto* label = new QLabel(QStringLiteral("block"));
  auto measure = std::make_unique<MeasureSize>(label, [&](QSize s) { reports.push_back(s); });
  measure->resize(200, 100);
  measure->show();
  // 600 ms is longer than the quiet period and the 200 ms used below is shorter, so the two steps
  // stand for a size that came to rest and one that did not.
  clock.advance(600ms);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.back(), QSize(200, 100));
  // The size goes 100, 120, 100 with 200 ms between the changes. When it comes to rest it equals
  // the last reported size, so there is nothing new to tell.
  measure->resize(200, 120);
  clock.advance(200ms);
  measure->resize(200, 100);
  clock.advance(600ms);
  EXPECT_EQ(reports.size(), 1u) << "grew and shrank back within the quiet period";
  measure->resize(200, 140);
  clock.advance(200ms);
  // The change to 140 has waited 200 ms and is not yet reported. Destroying the widget must hand
  // it over at once, or the last size would be lost.
  measure.reset();
  ASSERT_EQ(reports.size(), 2u) << "reported at once on removal";
  EXPECT_EQ(reports.back(), QSize(200, 140));
}

TEST_F(QorSheetTest, ReservedHeightStretchesClipsOrStepsAside) {
  // A fixed vertical policy and a minimum height keep such a child at h in an ordinary layout, so
  // any other height seen below was forced on it by the box.
  auto child = [](int h) {
    auto* w = new QWidget();
    w->setMinimumHeight(h);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    w->resize(100, h);
    return w;
  };
  double seenKey = 0;
  ReservedHeight none(
      child(120),
      [&](double, double key) -> std::optional<double> {
        seenKey = key;
        return std::nullopt;
      },
      QStringLiteral("reserved"));
  none.resize(300, none.heightForWidth(300));
  EXPECT_EQ(none.objectName(), QString()) << "no height: no box and no key";
  // The key is 14 at a text scale of 1. The end of this test raises the scale to 1.3 and gets 14 ×
  // 1.3 = 18.2, so a height stored under one scale is not looked up under another.
  EXPECT_EQ(seenKey, 14.0);

  ReservedHeight tall(
      child(240), [](double, double) { return std::optional<double>(180); }, QStringLiteral("reserved"));
  EXPECT_EQ(tall.heightForWidth(300), 180);
  tall.resize(300, 180);
  tall.show();
  EXPECT_EQ(tall.objectName(), QStringLiteral("reserved"));
  EXPECT_EQ(tall.findChild<QWidget*>()->height(), 240) << "a taller child is cut off at the box";
  ReservedHeight shortOne(
      child(120), [](double, double) { return std::optional<double>(180); }, QStringLiteral("r"));
  shortOne.resize(300, 180);
  shortOne.show();
  EXPECT_EQ(shortOne.findChild<QWidget*>()->height(), 180) << "a shorter child is stretched";

  setQorTextScale(1.3);
  EXPECT_NEAR(reservedTextKey(&window), 18.2, 1e-9);
}

// Every dialog and sheet is laid out within its window: a dialog as wide as
// its text asks up to the window less 24 px a side, its text wrapped, its
// buttons side by side while they fit and stacked when they do not; a dialog
// or sheet taller than the window scrolls its body inside the panel.
TEST_F(QorSheetTest, DialogsAndSheetsStayInsideTheWindowAtEverySize) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  const QString title = QStringLiteral("Release Cleo Petit from the squad before the transfer window closes?");
  const QString body = QStringLiteral(
      "A release refunds part of the remaining salary and frees the roster spot at once; the rider joins the free "
      "agents and can sign with any team, including a rival in your own division.");
  // Returns a builder for QorModal::open(). The inner lambda copies what it captures, so the
  // builder does not depend on the paragraphs and confirm arguments, which are gone once this call
  // returns.
  const auto dialog = [&](int paragraphs, QString confirm) {
    return [=](QorModal& modal) -> QWidget* {
      auto* box = new QWidget;
      box->setMinimumWidth(360);  // as some dialogs ask: more than a narrow window has
      auto* column = new QVBoxLayout(box);
      column->setContentsMargins(24, 24, 24, 24);
      auto* heading = new QorStateText;
      heading->setObjectName(QStringLiteral("dialog-title"));
      heading->setText(title);
      heading->setAlignment(Qt::AlignLeft);
      column->addWidget(heading);
      for (int i = 0; i < paragraphs; ++i) {
        auto* text = new QorStateText;
        text->setText(body);
        text->setAlignment(Qt::AlignLeft);
        column->addWidget(text);
      }
      auto* cancel = new QPushButton(QStringLiteral("Keep the rider"));
      auto* go = new QPushButton(confirm);
      go->setObjectName(QStringLiteral("dialog-confirm"));
      QObject::connect(go, &QPushButton::clicked, &modal, [&modal] { modal.close(QVariant(true)); });
      column->addWidget(new QorDialogActions({cancel, go}));
      return box;
    };
  };
  // Twenty-four fields and a button are meant to outgrow the sheet's share of even the 900 px
  // window, so the body has to scroll in every case.
  const auto sheet = [](QorModal&) -> QWidget* {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    for (int i = 0; i < 24; ++i) column->addWidget(new QLineEdit);
    auto* last = new QPushButton(QStringLiteral("Send offer"));
    last->setObjectName(QStringLiteral("sheet-last"));
    column->addWidget(last);
    return box;
  };
  // True only if the whole of w lies within in, with w's corner mapped into in's coordinates
  // first; a control cut by a single row of pixels fails.
  const auto inside = [](const QWidget* w, const QWidget* in) {
    return QRect(QPoint(0, 0), in->size()).contains(QRect(w->mapTo(in, QPoint(0, 0)), w->size()));
  };
  // Only the 360 px window stacks the buttons: 24 px a side leave the panel 312, and the content's
  // own margins leave 264 for both. Thirty paragraphs make the body taller than the window.
  const struct {
    QSize window;
    int paragraphs;
    bool stacked;
  } cases[] = {{{1400, 900}, 1, false}, {{900, 700}, 1, false},   {{600, 800}, 1, false},
               {{360, 640}, 1, true},   {{1400, 900}, 30, false}, {{600, 800}, 30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height() << ", " << c.paragraphs);
    window.resize(c.window);
    // The resize has to be delivered before the modal opens, or the modal could be measured
    // against the window of the case before.
    test::pumpEvents();
    QorModal* modal =
        QorModal::open(&window, dialog(c.paragraphs, QStringLiteral("Release the rider from the squad now")),
                       {.kind = QorModal::Kind::dialog});
    test::pumpEvents();
    const QRect panel = modal->panel()->geometry();
    EXPECT_GE(panel.left(), 24);
    // right() and bottom() name the last pixel inside, so a panel that keeps 24 px in a 1400 px
    // window ends at 1375 and passes.
    EXPECT_LE(panel.right(), c.window.width() - 24);
    EXPECT_GE(panel.top(), 24);
    EXPECT_LE(panel.bottom(), c.window.height() - 24);
    auto* confirm = modal->findChild<QPushButton*>(QStringLiteral("dialog-confirm"));
    auto* heading = modal->findChild<QWidget*>(QStringLiteral("dialog-title"));
    auto* scroll = modal->findChild<QScrollArea*>(QStringLiteral("qor-modal-body"));
    ASSERT_TRUE(confirm && heading && scroll);
    EXPECT_LE(heading->mapTo(modal->panel(), QPoint(heading->width(), 0)).x(), panel.width())
        << "the title wraps inside the panel";
    EXPECT_EQ(modal->findChild<QorDialogActions*>()->isStacked(), c.stacked);
    // Compares two truths, so it fails both ways: if a short body scrolls and if a tall one does
    // not.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.paragraphs > 1) << "only a tall body scrolls";
    scroll->ensureWidgetVisible(confirm);
    test::pumpEvents();
    EXPECT_TRUE(inside(confirm, scroll->viewport())) << "the confirming button is never cut";
    // Pumping events after the close lets its remaining work finish before the next modal opens
    // over the same window.
    modal->close();
    test::pumpEvents();

    QorModal* tall = QorModal::open(&window, sheet, {.kind = QorModal::Kind::sheet});
    test::pumpEvents();
    const QRect sheetRect = tall->panel()->geometry();
    EXPECT_EQ(sheetRect.bottom(), c.window.height() - 1) << "the sheet sits on the window's bottom edge";
    // A sheet takes at most 9/16 of the window's height. In integers 900 gives 506, so its top may
    // not be above 394; 640 gives 360 and a top of at least 280.
    EXPECT_GE(sheetRect.top(), c.window.height() - c.window.height() * 9 / 16);
    auto* sheetScroll = tall->findChild<QScrollArea*>(QStringLiteral("qor-modal-body"));
    ASSERT_TRUE(sheetScroll);
    EXPECT_GT(sheetScroll->verticalScrollBar()->maximum(), 0);
    auto* last = tall->findChild<QPushButton*>(QStringLiteral("sheet-last"));
    sheetScroll->ensureWidgetVisible(last);
    test::pumpEvents();
    EXPECT_TRUE(inside(last, sheetScroll->viewport())) << "the sheet's last control scrolls into view";
    tall->close();
    test::pumpEvents();
  }
}

// A dialog is as tall as its content laid out at the dialog's width: its
// actions count as one row where they stand side by side and as a stack only
// where the width stacks them, so no empty band opens under them in a wide
// window and nothing scrolls that fits.
TEST_F(QorSheetTest, ADialogIsAsTallAsItsContentWithItsActionsAsTheyStand) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  const auto dialog = [](QStringList labels) {
    return [labels](QorModal&) -> QWidget* {
      auto* box = new QWidget;
      auto* column = new QVBoxLayout(box);
      column->setContentsMargins(24, 24, 24, 24);
      auto* text = new QorStateText;
      text->setText(QStringLiteral("Hold the season? Line-ups and results stay as they are until it resumes."));
      text->setAlignment(Qt::AlignLeft);
      column->addWidget(text);
      QList<QAbstractButton*> buttons;
      for (const QString& label : labels) buttons << new QPushButton(label);
      column->addWidget(new QorDialogActions(buttons));
      return box;
    };
  };
  const QStringList two{QStringLiteral("Cancel"), QStringLiteral("Hold season")};
  const QStringList three{QStringLiteral("Cancel"), QStringLiteral("Hold for a week"),
                          QStringLiteral("Hold until I resume it")};
  // Three labels still fit side by side at 600 px and more except where listed otherwise; the 360
  // px case is the one that must turn them into a stack.
  const struct {
    QSize window;
    QStringList labels;
    bool stacked;
  } cases[] = {{{1400, 900}, two, false},
               {{1400, 900}, three, false},
               {{900, 700}, three, false},
               {{600, 800}, two, false},
               {{360, 640}, three, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width() << " px, " << c.labels.size() << " actions");
    window.resize(c.window);
    test::pumpEvents();
    QorModal* modal = QorModal::open(&window, dialog(c.labels), {.kind = QorModal::Kind::dialog});
    test::pumpEvents();
    QWidget* content = modal->content();
    auto* actions = modal->findChild<QorDialogActions*>();
    auto* scroll = modal->findChild<QScrollArea*>(QStringLiteral("qor-modal-body"));
    ASSERT_TRUE(content && actions && scroll);
    EXPECT_EQ(actions->isStacked(), c.stacked);
    // Were the stacked height counted for buttons that stand in a row, the content would be taller
    // than its own height for its width asks.
    EXPECT_EQ(content->height(), content->heightForWidth(content->width())) << "no band under the content";
    // geometry() is in the coordinates of the box that holds the actions, and bottom() + 1 is the
    // first row below them. What remains down to the box's end must be exactly the 24 px bottom
    // margin.
    EXPECT_EQ(content->height() - (actions->geometry().bottom() + 1), 24) << "the actions end at the margin";
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "a dialog that fits does not scroll";
    modal->close();
    test::pumpEvents();
  }
}

}  // namespace
}  // namespace qor
