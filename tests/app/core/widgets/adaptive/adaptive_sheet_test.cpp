/*
 * Checks a sheet laid over a window: its form and size, its header, how it closes and what it
 * reports, and where keyboard focus goes. A test shows the sheet for a context widget with a
 * builder for the body, lets events run, then reads the geometry or sends clicks and keys. The
 * context's measured area chooses between bottom sheet and dialog, while the sheet itself covers
 * the whole window. Closing reaches the caller through a callback whose value may be absent, so
 * tests run events again before they read the result.
 */
#include "app/core/widgets/adaptive/adaptive_sheet.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

namespace qor {
namespace {

// The sheet comes and goes with the overlay motion; these cases look at
// where it rests and what it answers, so motion is reduced.
class AdaptiveSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  // The override outlasts the test that set it, so it is cleared here; otherwise later tests in
  // the same run would also see reduced motion.
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

// What a test keeps of an opened sheet. The sheet pointer is plain and is not reset on closing, so
// use it just while the sheet is open.
struct Opened {
  AdaptiveSheet* sheet = nullptr;
  // Two levels keep three states apart: the outer one is empty while the sheet is open, the inner
  // one is empty after closing without a value, and both are filled when a value was handed to
  // close().
  std::optional<std::optional<QVariant>> result;  // set once closed
};

// Opens a sheet over `context` holding a fixed-size body.
std::shared_ptr<Opened> open(QWidget* context, AdaptiveSheetOptions options = {}) {
  // Shared between the caller and the close callback, so the callback can still write its result
  // if the caller has let go of the record.
  auto opened = std::make_shared<Opened>();
  opened->sheet = AdaptiveSheet::show(
      context,
      [](AdaptiveSheet*) {
        auto* body = new QLabel(QStringLiteral("Pick a squad"));
        body->setMinimumHeight(120);
        return body;
      },
      std::move(options), [opened](std::optional<QVariant> value) { opened->result = value; });
  test::pumpEvents();
  return opened;
}

// A dialog is as wide as its maximum allows but leaves 24 px free on both sides. At 608 px, 608 -
// 48 = 560 just fits; at 800 px with a maximum of 900, the panel is cut to 800 - 48 = 752. A
// bottom sheet takes the full width.
TEST_F(AdaptiveSheetTest, BottomSheetOnCompactDialogOfTheCutWidthOtherwise) {
  struct Case {
    int width;
    int maxWidth;
    bool bottom;
    int panelWidth;
  };
  const Case cases[] = {{400, 560, true, 400},
                        {608, 560, false, 560},
                        {800, 560, false, 560},
                        {800, 900, false, 752},
                        {1280, 560, false, 560}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    QWidget window;
    window.resize(c.width, 700);
    window.show();
    test::pumpEvents();
    AdaptiveSheetOptions options;
    options.title = QStringLiteral("Squad");
    options.maxWidth = c.maxWidth;
    auto opened = open(&window, options);
    ASSERT_TRUE(opened->sheet);
    EXPECT_EQ(opened->sheet->isBottomSheet(), c.bottom);
    const QRect panel = opened->sheet->panel()->geometry();
    EXPECT_EQ(panel.width(), c.panelWidth);
    if (c.bottom) {
      // QRect::bottom() is the last row inside the rectangle, so 699 means the panel touches the
      // lower edge of a 700 px window.
      EXPECT_EQ(panel.bottom(), 699);
      EXPECT_LE(panel.height(), 630) << "at most 90 % of the height";
      EXPECT_TRUE(test::find(opened->sheet, QStringLiteral("adaptive-sheet-handle")));
    } else {
      EXPECT_EQ(panel.left(), (c.width - c.panelWidth) / 2) << "centred";
      EXPECT_GE(panel.top(), 24);
      EXPECT_FALSE(test::find(opened->sheet, QStringLiteral("adaptive-sheet-handle")));
    }
    QTest::mouseClick(test::find(opened->sheet, QStringLiteral("adaptive-sheet-close")), Qt::LeftButton);
    test::pumpEvents();
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_TRUE(opened->result.has_value());
    EXPECT_FALSE(opened->result->has_value()) << "closed without a value";
  }
}

// A body that loads after the sheet opens (a spinner, then the card and its
// actions) takes the height it has grown to, up to the window's.
TEST_F(AdaptiveSheetTest, TheSheetGrowsWithItsContentUpToTheWindow) {
  for (const bool scrollable : {false, true}) {
    SCOPED_TRACE(scrollable);
    QWidget window;
    window.resize(1600, 900);
    window.show();
    test::pumpEvents();
    // Filled in by the builder, so that the test can add to the body later; it turns null if the
    // body is destroyed, which the assertion below would catch.
    QPointer<QVBoxLayout> column;
    AdaptiveSheetOptions options;
    options.title = QStringLiteral("Share your team");
    options.scrollable = scrollable;
    AdaptiveSheet* sheet = AdaptiveSheet::show(
        &window,
        [&column](AdaptiveSheet*) {
          auto* body = new QWidget;
          column = new QVBoxLayout(body);
          auto* spinner = new QLabel(QStringLiteral("Loading"));
          spinner->setFixedHeight(40);
          column->addWidget(spinner);
          return body;
        },
        options);
    test::pumpEvents();
    ASSERT_TRUE(sheet && column);
    const int before = sheet->panel()->height();
    EXPECT_LT(before, 200);
    auto* card = new QLabel(QStringLiteral("Card"));
    card->setFixedHeight(420);
    column->addWidget(card);
    test::pumpEvents();
    // The card adds 420 px; the check asks for 400 so that small layout differences do not fail
    // it.
    EXPECT_GE(sheet->panel()->height(), before + 400) << "the panel follows the loaded body";
    auto* more = new QLabel(QStringLiteral("More"));
    more->setFixedHeight(900);
    column->addWidget(more);
    test::pumpEvents();
    // The body now wants at least 40 + 420 + 900 = 1360 px, far above the 852 that remain after 24
    // px at the top and bottom.
    EXPECT_LE(sheet->panel()->height(), 900 - 48) << "never taller than the window allows";
  }
}

TEST_F(AdaptiveSheetTest, TheCallersAreaDecidesNotTheWindow) {
  // A list in a 392 px pane of a wide window opens a bottom sheet.
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  row->setContentsMargins(0, 0, 0, 0);
  auto* list = new QWidget;
  auto* pane = WindowClassScope::measure(list);
  // The scope is fixed at 392 px and the stretch takes the rest, so the list's class is compact
  // inside a 1280 px window.
  pane->setFixedWidth(392);
  row->addWidget(pane);
  row->addStretch(1);
  window.resize(1280, 700);
  window.show();
  test::pumpEvents();
  auto opened = open(list);
  ASSERT_TRUE(opened->sheet);
  EXPECT_TRUE(opened->sheet->isBottomSheet());
  EXPECT_EQ(opened->sheet->panel()->width(), 1280) << "the sheet covers the window's width";
  opened->sheet->close(QStringLiteral("b-squad"));
  test::pumpEvents();
  // Both levels are tested before the double dereference below: the sheet has closed, and it
  // closed with a value.
  ASSERT_TRUE(opened->result && opened->result->has_value());
  EXPECT_EQ((*opened->result)->toString(), QStringLiteral("b-squad"));
}

TEST_F(AdaptiveSheetTest, HeaderOnlyWithATitleOrActionsAndTheBarrierAndEscapeClose) {
  QWidget window;
  window.resize(1000, 700);
  window.show();
  test::pumpEvents();

  // With neither title nor actions there is no header and so no close button, which leaves the
  // barrier and Escape as ways out.
  auto bare = open(&window);
  EXPECT_FALSE(test::find(bare->sheet, QStringLiteral("adaptive-sheet-close")));
  // The point lies in the window's top left corner, above and beside the centred panel.
  QTest::mouseClick(bare->sheet, Qt::LeftButton, {}, QPoint(10, 10));  // the barrier
  test::pumpEvents();
  EXPECT_TRUE(bare->result.has_value());

  AdaptiveSheetOptions withAction;
  auto* save = new QPushButton(QStringLiteral("Save"));
  save->setObjectName(QStringLiteral("sheet-save"));
  // The button has no parent when it is handed over; the checks below show that the sheet has
  // taken it in.
  withAction.actions = {save};
  auto acted = open(&window, withAction);
  EXPECT_TRUE(test::find(acted->sheet, QStringLiteral("adaptive-sheet-close"))) << "an action alone brings the header";
  EXPECT_TRUE(save->isVisible());
  // The sheet is an overlay within the caller's window, not a top-level window of its own.
  EXPECT_EQ(save->window(), &window);
  QTest::keyClick(acted->sheet, Qt::Key_Escape);
  test::pumpEvents();
  EXPECT_TRUE(acted->result.has_value());
  EXPECT_EQ(AdaptiveSheet::topmostIn(&window), nullptr);
}

TEST_F(AdaptiveSheetTest, TheTitleFollowsAPaletteSwitch) {
  QWidget window;
  window.resize(900, 700);
  window.show();
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Squad");
  auto opened = open(&window, options);
  auto* title = window.findChild<QorTextLine*>(QStringLiteral("adaptive-sheet-title"));
  ASSERT_NE(title, nullptr);
  const QorPalette& before = QorColors::active();  // one of the two constant palettes
  // Both palettes are activated in turn, so at least one of the two calls is a real change
  // whichever was active before.
  QorColors::activate(QorPalette::light());
  EXPECT_EQ(title->color(), QorColors::textPrimary());
  QorColors::activate(QorPalette::dark());
  EXPECT_EQ(title->color(), QorColors::textPrimary());
  // The active palette is shared by other tests, so it is put back. The colour checks are
  // expectations, which do not end the test early, so this line runs even when one fails.
  QorColors::activate(before);
}

TEST_F(AdaptiveSheetTest, TabGoesRoundTheSheetsOwnControls) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* under = new QPushButton(QStringLiteral("Under"));
  layout->addWidget(under);
  window.resize(1000, 700);
  window.show();
  test::pumpEvents();
  // Set inside the builder through the reference capture, so they are usable once the sheet has
  // been shown.
  QPushButton* first = nullptr;
  QPushButton* second = nullptr;
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Squad");
  AdaptiveSheet* sheet = AdaptiveSheet::show(
      &window,
      [&](AdaptiveSheet*) {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        first = new QPushButton(QStringLiteral("A squad"));
        second = new QPushButton(QStringLiteral("B squad"));
        column->addWidget(first);
        column->addWidget(second);
        return body;
      },
      options);
  test::pumpEvents();
  ASSERT_TRUE(sheet);
  first->setFocus();
  std::set<QWidget*> reached;
  // Six presses go twice round the three controls (close, first, second), so a focus that escaped
  // after the last one would show up on the button underneath.
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached.insert(QApplication::focusWidget());
    EXPECT_NE(QApplication::focusWidget(), under);
  }
  EXPECT_TRUE(reached.count(first) && reached.count(second));
  EXPECT_TRUE(reached.count(test::find(sheet, QStringLiteral("adaptive-sheet-close"))));
}

// A content that names a focus proxy opens with that field focused, not
// with the sheet's first control (the close button), as a bottom sheet and
// as a dialog, scrolled or not; one that names none starts at the close button.
TEST_F(AdaptiveSheetTest, TheFieldTheContentNamesHasTheFocusOnOpening) {
  // Named means that the body sets a focus proxy. Without one, the expected holder is the close
  // button, although the body has a button and a field of its own.
  struct Case {
    int width;
    bool scrollable;
    bool named;
  };
  const Case cases[] = {{400, true, true},   {400, false, true}, {1000, true, true},
                        {1000, false, true}, {400, true, false}, {1000, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " px, scrollable " << c.scrollable << ", named " << c.named);
    QWidget window;
    window.resize(c.width, 700);
    window.show();
    test::pumpEvents();
    QLineEdit* name = nullptr;
    AdaptiveSheetOptions options;
    options.title = QStringLiteral("Rename squad");
    options.scrollable = c.scrollable;
    AdaptiveSheet* sheet = AdaptiveSheet::show(
        &window,
        [&](AdaptiveSheet*) {
          auto* body = new QWidget;
          auto* column = new QVBoxLayout(body);
          column->addWidget(new QPushButton(QStringLiteral("Use the old name")));
          name = new QLineEdit;
          column->addWidget(name);
          if (c.named) body->setFocusProxy(name);
          return body;
        },
        options);
    test::pumpEvents();
    ASSERT_TRUE(sheet);
    // The change of form lies at 600 px: 400 opens a bottom sheet and 1000 a dialog.
    EXPECT_EQ(sheet->isBottomSheet(), c.width < 600);
    QWidget* close = test::find(sheet, QStringLiteral("adaptive-sheet-close"));
    QWidget* expected = c.named ? name : close;
    EXPECT_EQ(QApplication::focusWidget(), expected);
    // Closed and settled before the window leaves scope, so the next case starts without a sheet
    // that still holds the focus.
    sheet->close();
    test::pumpEvents();
  }
}

}  // namespace
}  // namespace qor
