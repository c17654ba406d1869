/*
 * Builds the app's cards, tiles, chips and pills as real widgets and checks them through what they
 * expose: geometry, text, colours and child widgets found by object name. The tests share one
 * fixture, which fixes the reduce-motion setting so that nothing animates unless a test turns
 * motion back on. Layout is read after a card has been sized and shown, and input arrives as
 * simulated mouse clicks. The motion setting and the active colour palette are global state, so a
 * test that changes either affects whatever is read after it.
 */
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/shell/beta_pill.h"
#include "app/core/widgets/disclosure/qor_glance.h"
#include "app/core/widgets/disclosure/qor_summary_card.h"
#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/core/widgets/estimated_label.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_stat_tile.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QTest>

namespace qor {
namespace {

// Runs each test with reduced motion forced on, so checks can follow a change directly instead of
// waiting for an animation.
class CardsAndChipsTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override {
    // An empty optional removes the forced value. Without this, the setting would carry over into
    // later tests in the same process.
    setPlatformReduceMotionForTesting(std::nullopt);
    test::ThemeStateTest::TearDown();
  }
  // Makes n tabs whose title, body text and object name carry the same zero-based index, so
  // "tab-2" opens "Body 2". The labels are created without a parent; a card given them becomes
  // their ancestor, which is why the tests can find them among its children.
  static std::vector<QorCardTab> tabs(int n) {
    std::vector<QorCardTab> out;
    for (int i = 0; i < n; ++i)
      out.push_back({QStringLiteral("Tab %1").arg(i), new QLabel(QStringLiteral("Body %1").arg(i)),
                     QStringLiteral("tab-%1").arg(i)});
    return out;
  }
};

TEST_F(CardsAndChipsTest, TabbedCardSelectorAndRebuildWithFewerTabs) {
  QorTabbedCard one({.title = QStringLiteral("Form")}, tabs(1));
  one.resize(400, 300);
  one.show();
  // isVisibleTo asks whether the selector would show when its card does, so a hidden selector is
  // told apart from a card that is not on screen.
  EXPECT_FALSE(one.selector()->isVisibleTo(&one)) << "one tab shows no selector";

  QorTabbedCard card({.title = QStringLiteral("Form")}, tabs(3));
  card.resize(400, 300);
  card.show();
  test::pumpEvents();
  ASSERT_TRUE(card.selector()->isVisibleTo(&card));
  auto* third = test::find(&card, QStringLiteral("tab-2"));
  ASSERT_NE(third, nullptr);
  QTest::mouseClick(third, Qt::LeftButton);
  EXPECT_EQ(card.selectedIndex(), 2);
  // Index 2 is selected when the list shrinks to indexes 0 and 1, so the selection has to move to
  // 1 and the body shown has to follow it.
  card.setTabs(tabs(2));
  EXPECT_EQ(card.selectedIndex(), 1) << "an index past the end becomes the last tab";
  auto* body = card.findChild<QLabel*>();
  ASSERT_NE(body, nullptr);
  // Each visible label overwrites the flag, so the last visible one found decides the result.
  bool secondShown = false;
  for (QLabel* l : card.findChildren<QLabel*>())
    if (l->isVisibleTo(&card)) secondShown = l->text() == QStringLiteral("Body 1");
  EXPECT_TRUE(secondShown);
}

TEST_F(CardsAndChipsTest, TabbedCardCrossFadesWithMotion) {
  // Undoes the fixture's setting for this test only; TearDown clears it again.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  VirtualClock clock;
  // The clock goes in before the card exists, so the fade runs on virtual time and the test can
  // step through it without sleeping.
  clock.install();
  QorTabbedCard card({.title = QStringLiteral("Form")}, tabs(2));
  card.resize(400, 300);
  card.show();
  test::pumpEvents();
  QTest::mouseClick(test::find(&card, QStringLiteral("tab-1")), Qt::LeftButton);
  QLabel* second = nullptr;
  for (QLabel* l : card.findChildren<QLabel*>())
    if (l->text() == QStringLiteral("Body 1")) second = l;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->graphicsEffect(), nullptr) << "the new body fades in";
  // One 200 ms step carries the fade past its end. The effect must then be gone from the label,
  // not merely left at full opacity.
  clock.advance(std::chrono::milliseconds(200));
  EXPECT_EQ(second->graphicsEffect(), nullptr) << "and stands plain once it has";
  EXPECT_TRUE(second->isVisibleTo(&card));
}

// Both cards are resized to 400 x 240, so the height given in the options is the only difference.
// With it the status shares the title's row; without it the status takes a line below.
TEST_F(CardsAndChipsTest, TabbedCardStatusPlacement) {
  const auto statusLine = [](QorTabbedCard& c) {
    return test::find<QorTextLine>(&c, QStringLiteral("qor-tabbed-card-status"));
  };
  const auto titleLine = [](QorTabbedCard& c) {
    return test::find<QorTextLine>(&c, QStringLiteral("qor-tabbed-card-title"));
  };
  QorTabbedCard fixed({.title = QStringLiteral("Form"), .status = QStringLiteral("3 new"), .height = 240}, tabs(1));
  fixed.resize(400, 240);
  fixed.show();
  test::pumpEvents();
  EXPECT_TRUE(fixed.statusIsInline());
  EXPECT_EQ(statusLine(fixed)->geometry().center().y(), titleLine(fixed)->geometry().center().y());

  QorTabbedCard loose({.title = QStringLiteral("Form"), .status = QStringLiteral("3 new")}, tabs(1));
  loose.resize(400, 240);
  loose.show();
  test::pumpEvents();
  EXPECT_FALSE(loose.statusIsInline());
  EXPECT_GT(statusLine(loose)->y(), titleLine(loose)->geometry().bottom());
  EXPECT_EQ(statusLine(loose)->x() - titleLine(loose)->x(), 28 + 8 + 8) << "indented 28 px, then dot and gap";
  EXPECT_EQ(statusLine(loose)->color(), QorColors::textSecondary());
}

TEST_F(CardsAndChipsTest, SummaryCardShowsAtMostFourFigures) {
  std::vector<QorSummaryFigure> six;
  for (int i = 0; i < 6; ++i) six.push_back({QStringLiteral("wins"), QString::number(i)});
  // Declared before the card because the tap callback holds a reference to it.
  int taps = 0;
  QorSummaryCard card(
      {.title = QStringLiteral("Season"), .figures = six, .summary = QStringLiteral("Good"), .onTap = [&] { ++taps; }});
  card.resize(500, 200);
  card.show();
  EXPECT_EQ(card.findChildren<QWidget*>(QStringLiteral("qor-summary-figure")).size(), 4);
  QTest::mouseClick(&card, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(test::find<QorTextLine>(&card, QStringLiteral("qor-summary-card-action"))->text(), QStringLiteral("Open"));

  // With no figures the row is not created at all, rather than created and hidden.
  QorSummaryCard bare({.title = QStringLiteral("Season"), .summary = QStringLiteral("Nothing yet")});
  EXPECT_EQ(test::find(&bare, QStringLiteral("qor-summary-card-figures")), nullptr);
}

TEST_F(CardsAndChipsTest, GlanceStripColumnsAndTileWidths) {
  struct Case {
    int width;
    int columns;
    int tileWidth;
  };
  // Tiles share what is left after 8 px gaps: at 1000 px four columns have three gaps, and (1000 -
  // 24) / 4 = 244. Likewise (700 - 16) / 3 = 228 and (500 - 8) / 2 = 246.
  for (const Case& c : {Case{1000, 4, 244}, Case{700, 3, 228}, Case{500, 2, 246}}) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(QorGlanceStrip::columnsFor(c.width, 4), c.columns);
    EXPECT_EQ(QorGlanceStrip::tileWidthFor(c.width, c.columns), c.tileWidth);
  }
  // Nine items do not get nine columns, even on a wide strip.
  EXPECT_EQ(QorGlanceStrip::columnsFor(1200, 9), 6);
  std::vector<QorGlanceItem> items;
  for (int i = 0; i < 4; ++i) items.push_back({0xE7FD, QStringLiteral("Riders"), QString::number(i)});
  QorGlanceStrip strip(items);
  // The height depends on the width through the number of rows, so it is asked for at the same 700
  // px.
  strip.resize(700, strip.heightForWidth(700));
  strip.show();
  EXPECT_EQ(strip.tiles()[0]->width(), 228);
  // At three columns index 3 starts row two, one tile height plus the 8 px gap down.
  EXPECT_EQ(strip.tiles()[3]->y(), strip.tiles()[0]->height() + 8) << "the fourth tile wraps to a second row";
}

TEST_F(CardsAndChipsTest, GlanceTileTones) {
  GlanceTile good({0xE7FD, QStringLiteral("Fit"), QStringLiteral("12"), QorGlanceTone::good});
  EXPECT_EQ(good.iconColor(), QorColors::success());
  EXPECT_EQ(good.valueColor(), QorColors::success());
  // The border takes the tone's colour too, but at 45 % opacity, while the icon and value use it
  // in full.
  EXPECT_EQ(good.borderColor(), qorWithOpacity(QorColors::success(), 0.45));
  int taps = 0;
  GlanceTile neutral({0xE7FD, QStringLiteral("Riders"), QStringLiteral("8"), QorGlanceTone::neutral, [&] { ++taps; },
                      QStringLiteral("glance-riders")});
  EXPECT_EQ(neutral.iconColor(), QorColors::textSecondary());
  EXPECT_EQ(neutral.valueColor(), QorColors::textPrimary());
  EXPECT_EQ(neutral.borderColor(), QorColors::cardBorder());
  // The accessible name joins label and value, so a screen reader gets both.
  EXPECT_EQ(neutral.accessibleName(), QStringLiteral("Riders: 8"));
  EXPECT_EQ(neutral.objectName(), QStringLiteral("glance-riders"));
  // The tile is never shown, so it is given a size here; the click lands at its centre.
  neutral.resize(200, 56);
  QTest::mouseClick(&neutral, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
}

TEST_F(CardsAndChipsTest, ChipTextsAndTooltips) {
  QorTagChip tag(QStringLiteral("Sprinter"), QorColors::success(), QStringLiteral("Fast finish"));
  EXPECT_EQ(tag.shownText(), QStringLiteral("SPRINTER"));
  EXPECT_EQ(tag.toolTip(), QStringLiteral("Fast finish"));
  EXPECT_EQ(tag.sizeHint().height(), 24);
  QorChip chip(QStringLiteral("Sprinter"), QorColors::success());
  EXPECT_EQ(chip.shownText(), QStringLiteral("Sprinter"));
  // A chip in a palette colour reads it when it paints: a switch shows without a rebuild.
  QorChip following(QStringLiteral("Completed"), std::function<QColor()>(&QorColors::success));
  // Kept as a copy, so it still holds the old colours after the palette switch below.
  const QorChipStyle inDark = following.boxStyle();
  EXPECT_EQ(inDark, QorStyles::chip(QorColors::success()));
  QorColors::activate(QorPalette::light());
  EXPECT_EQ(following.boxStyle(), QorStyles::chip(QorColors::success()));
  EXPECT_NE(following.boxStyle(), inDark);
  // The palette is shared, so the checks below run under the dark one.
  QorColors::activate(QorPalette::dark());
  BetaPill beta;
  EXPECT_EQ(beta.shownText(), QStringLiteral("BETA"));
  // Only the start of the tooltip is fixed; the text after it may change freely.
  EXPECT_TRUE(beta.toolTip().startsWith(QStringLiteral("Qorvane Dizuro is in beta and free to use.")));
  EXPECT_EQ(beta.boxStyle().text, QorColors::accent());
  EstimatedNote note(QStringLiteral("TT and END have no race data behind them yet."),
                     QStringLiteral("Estimated: no race data behind this value yet."));
  auto* label = note.findChild<EstimatedLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->shownText(), QStringLiteral("Estimated"));
  EXPECT_EQ(label->toolTip(), QStringLiteral("Estimated: no race data behind this value yet."));
}

TEST_F(CardsAndChipsTest, StatTileFormatsAndUpperCasesItsLabel) {
  QorStatTile tile(
      QStringLiteral("Points"), 1200, [](int v) { return QStringLiteral("%1 pts").arg(v); }, true);
  EXPECT_EQ(test::find<QorTextLine>(&tile, QStringLiteral("qor-stat-tile-label"))->text(), QStringLiteral("POINTS"));
  auto* count = tile.findChild<QorCountUp*>();
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), QStringLiteral("1200 pts"));
  // The new value is read back with no event processing in between, so it must already be in place
  // when setValue returns. The change from 1200 to 1300 is what brings up the badge.
  tile.setValue(1300);
  EXPECT_EQ(tile.shownValue(), QStringLiteral("1300 pts"));
  EXPECT_EQ(count->value(), 1300);
  EXPECT_NE(count->delta(), nullptr) << "a change is marked with a badge";
}

}  // namespace
}  // namespace qor
