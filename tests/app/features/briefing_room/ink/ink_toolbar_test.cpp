/*
 * Clicks through the ink toolbar and the text dialog as a user would and checks what they report.
 * The toolbar tests use Bar, whose callbacks record each report and set it back on the toolbar, so
 * a later click starts from the state the earlier one left. The dialog tests start the dialog as a
 * detached coroutine that writes its result into a fixture member, then step the virtual clock
 * past opening and closing before they read it.
 */
#include "app/features/briefing_room/live/briefing_ink_widgets.h"

#include "app/core/theme/qor_theme_mode.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/briefing_room/ink/ink_test_support.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;
using ink_test::palette;

// The order matters: the tooltip check pairs these with its list of texts by index.
constexpr InkMode kModes[] = {InkMode::pen, InkMode::arrow, InkMode::circle,
                              InkMode::text, InkMode::eraser, InkMode::laser};
constexpr InkColor kColors[] = {InkColor::black, InkColor::blue, InkColor::red, InkColor::green, InkColor::team};

void click(QWidget* root, const QString& key) {
  auto* target = test::find<TapTarget>(root, key);
  // A failed ASSERT leaves just this helper; the calling test goes on and fails at its own checks.
  ASSERT_NE(target, nullptr) << key.toStdString();
  QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// A toolbar that adopts what it reports, as the screen does.
struct Bar {
  QWidget window;
  InkToolbar* bar = nullptr;
  QList<std::optional<InkMode>> modes;
  QList<InkColor> colors;
  int undos = 0;
  int clears = 0;

  explicit Bar(int width = 700) {
    InkToolbar::Actions actions;
    // `bar` is still null when these lambdas are made. They read it through `this` when a click
    // comes, by which time the constructor has set it.
    actions.onMode = [this](std::optional<InkMode> m) {
      modes.append(m);
      bar->setMode(m);
    };
    actions.onColor = [this](InkColor c) {
      colors.append(c);
      bar->setColor(c);
    };
    actions.onUndo = [this] { ++undos; };
    actions.onClear = [this] { ++clears; };
    bar = new InkToolbar(std::nullopt, InkColor::black, palette(), std::move(actions));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(bar);
    window.resize(width, 400);
    window.show();
    // Lets the layout settle, so that clicks and position checks see final geometry.
    test::pumpEvents();
  }

  int selectedTools() const {
    int n = 0;
    for (InkMode m : kModes) n += bar->isShownSelected(m) ? 1 : 0;
    return n;
  }
  int selectedSwatches() const {
    int n = 0;
    for (InkColor c : kColors) n += bar->isShownSelected(c) ? 1 : 0;
    return n;
  }
};

TEST(InkToolbarTest, ToolsSwitchOnAndOffAndExactlyOneShowsSelected) {
  Bar b;
  EXPECT_EQ(b.selectedTools(), 0);
  EXPECT_EQ(b.selectedSwatches(), 1);
  struct Step {
    const char* key;
    std::optional<InkMode> reported;
  };
  // Each step starts from the state the one before left, so the order counts: the second tap on
  // the arrow finds it selected and switches it off, reported as no mode.
  const QList<Step> steps = {
      {"ink-pen", InkMode::pen},       {"ink-arrow", InkMode::arrow}, {"ink-arrow", std::nullopt},
      {"ink-circle", InkMode::circle}, {"ink-text", InkMode::text},   {"ink-eraser", InkMode::eraser},
      {"ink-laser", InkMode::laser},   {"ink-laser", std::nullopt},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    click(&b.window, s.key);
    ASSERT_FALSE(b.modes.isEmpty());
    EXPECT_EQ(b.modes.last(), s.reported);
    EXPECT_EQ(b.selectedTools(), s.reported ? 1 : 0);
    if (s.reported) {
      EXPECT_TRUE(b.bar->isShownSelected(*s.reported));
    }
  }
  EXPECT_EQ(b.modes.size(), steps.size());

  // The tooltips, in order.
  const QStringList tips = {"Marker", "Arrow", "Circle", "Text", "Eraser", "Laser pointer (fades)"};
  for (int i = 0; i < 6; ++i) {
    auto* t = test::find<TapTarget>(&b.window, QStringLiteral("ink-") + inkModeName(kModes[i]));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->toolTip(), tips[i]);
  }
}

TEST(InkToolbarTest, SwatchesPickTheColourAndUndoAndWipeReport) {
  Bar b;
  // Black is selected from the start, yet its click must be reported as well: last() needs an
  // element in the list.
  for (InkColor c : kColors) {
    const QString key = QStringLiteral("ink-color-") + inkColorName(c);
    click(&b.window, key);
    EXPECT_EQ(b.colors.last(), c);
    EXPECT_EQ(b.selectedSwatches(), 1);
    EXPECT_TRUE(b.bar->isShownSelected(c));
    auto* t = test::find<TapTarget>(&b.window, key);
    EXPECT_EQ(t->accessibleName(), QStringLiteral("Marker colour ") + inkColorName(c));
    EXPECT_EQ(t->accessibleDescription(), QStringLiteral("Selected"));
    EXPECT_GE(t->width(), 44);
  }
  // The team swatch shows the team ink of the palette it is given.
  EXPECT_EQ(b.bar->swatchColor(InkColor::team), palette().ink());
  const BusPalette other = BusPalette::of(ink_test::teamIdentity("#1B5E20", "#FFFFFF", "#2E7D32"));
  b.bar->setPalette(other);
  EXPECT_EQ(b.bar->swatchColor(InkColor::team), other.ink());
  // The fixed inks do not follow the team palette, so red stays the same.
  EXPECT_EQ(b.bar->swatchColor(InkColor::red), BusPalette::inkRed());

  click(&b.window, "ink-undo");
  click(&b.window, "ink-undo");
  click(&b.window, "ink-clear");
  EXPECT_EQ(b.undos, 2);
  EXPECT_EQ(b.clears, 1);
  EXPECT_EQ(test::find<TapTarget>(&b.window, "ink-undo")->toolTip(), QStringLiteral("Undo the last stroke"));
  EXPECT_EQ(test::find<TapTarget>(&b.window, "ink-clear")->toolTip(), QStringLiteral("Wipe this slide"));
  // Neither picking a colour nor undo nor wipe may touch the tool.
  EXPECT_TRUE(b.modes.isEmpty());
}

TEST(InkToolbarTest, TheRowWrapsCentredWhenNarrow) {
  Bar wide(900);
  Bar narrow(300);
  auto* firstWide = test::find<TapTarget>(wide.bar, "ink-pen");
  auto* lastWide = test::find<TapTarget>(wide.bar, "ink-clear");
  EXPECT_EQ(firstWide->y(), lastWide->y());
  // Centred: the same room left and right.
  EXPECT_NEAR(firstWide->x(), wide.bar->width() - lastWide->geometry().right() - 1, 1);
  auto* firstNarrow = test::find<TapTarget>(narrow.bar, "ink-pen");
  auto* lastNarrow = test::find<TapTarget>(narrow.bar, "ink-clear");
  EXPECT_GT(lastNarrow->y(), firstNarrow->y());
  EXPECT_LE(lastNarrow->geometry().bottom(), narrow.bar->height());
  // At least one full row lower: the height of a 44 px button plus the gap.
  EXPECT_GE(lastNarrow->y() - firstNarrow->y(), 44 + InkToolbar::kGap);
}

// The outer optional stays empty until the dialog has answered; an empty inner one means it closed
// without a text. Both pointers must stay valid until the coroutine ends.
QCoro::Task<> askInto(QWidget* context, std::optional<std::optional<QString>>* out) {
  *out = co_await showInkTextDialog(context);
}

class InkTextDialogTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // Set for the whole process, so TearDown has to clear it again.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    // The tests check keyboard focus, which a widget has only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }

  QLineEdit* open() {
    // Cleared first, so the answer of an earlier round cannot pass for the new one.
    answer.reset();
    startDetached(askInto(&window, &answer));
    // startDetached returns while the dialog is still waiting for its user; the advance gives it
    // time to open before the field is looked up.
    clock.advance(300ms);
    return test::findShown<QLineEdit>(&window, "ink-text-field");
  }

  QWidget window;
  std::optional<std::optional<QString>> answer;
};

TEST_F(InkTextDialogTest, EnterAndWriteAnswerTheTextCancelAndOutsideAnswerNone) {
  enum class Close { enter, write, cancel, outside };
  struct Case {
    const char* name;
    Close how;
    std::optional<QString> expected;
  };
  const QList<Case> cases = {
      {"enter", Close::enter, QStringLiteral(" Go left ")},
      {"write", Close::write, QStringLiteral(" Go left ")},
      {"cancel", Close::cancel, std::nullopt},
      {"outside", Close::outside, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QLineEdit* field = open();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral(" Go left "));
    switch (c.how) {
      case Close::enter: QTest::keyClick(field, Qt::Key_Return); break;
      case Close::write: test::findShown<QPushButton>(&window, "ink-text-ok")->click(); break;
      case Close::cancel: test::findShown<QPushButton>(&window, "ink-text-cancel")->click(); break;
      case Close::outside: {
        QorModal* modal = QorModal::topmost(&window);
        ASSERT_NE(modal, nullptr);
        // (5, 5) is in the corner of the modal, away from the panel with the field.
        QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(5, 5));
        break;
      }
    }
    clock.advance(300ms);
    test::pumpEvents();
    // Checked before the dereference: it shows that the dialog has answered at all, while the next
    // line compares what it answered.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.expected);
    EXPECT_EQ(QorModal::topmost(&window), nullptr);
  }
}

TEST_F(InkTextDialogTest, TheFieldHoldsAtMostSixtyCharactersAReaderSees) {
  QLineEdit* field = open();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(test::findShown<QWidget>(&window, "ink-text-title") != nullptr, true);
  QTest::keyClicks(field, QString(59, 'a'));
  auto* counter = test::findShown<QLabel>(&window, "ink-text-counter");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->text(), QStringLiteral("59 / 60"));
  // An emoji of four code units is one character.
  field->insert(QString::fromUtf8("\U0001F6B4\u200D\u2640\uFE0F"));
  EXPECT_EQ(graphemeCount(field->text()), 60);
  EXPECT_EQ(counter->text(), QStringLiteral("60 / 60"));
  const QString full = field->text();
  QTest::keyClicks(field, QStringLiteral("zz"));
  EXPECT_EQ(field->text(), full) << "typing past the limit is refused";
  // A paste into a shorter field keeps the first 60.
  field->clear();
  // 70 flags are 280 code units; the 60 that are kept are 240, so the limit neither counts code
  // units nor splits a flag.
  field->insert(QString::fromUtf8("\U0001F1EB\U0001F1F7").repeated(70));
  EXPECT_EQ(graphemeCount(field->text()), 60);
  EXPECT_EQ(field->text(), QString::fromUtf8("\U0001F1EB\U0001F1F7").repeated(60));
  test::findShown<QPushButton>(&window, "ink-text-ok")->click();
  clock.advance(300ms);
  ASSERT_TRUE(answer.has_value());
  // The first dereference reaches the dialog's answer, the second the text in it.
  EXPECT_EQ(**answer, QString::fromUtf8("\U0001F1EB\U0001F1F7").repeated(60));
}

}  // namespace
}  // namespace qor
