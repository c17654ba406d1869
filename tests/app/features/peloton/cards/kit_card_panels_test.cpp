// The live kit cards of the rider sheet and the team view: the card's width
// follows the room it has within its bounds, the actions offered, the file a
// shared card is saved as.
#include "app/core/team_card/kit_card/views/live_kit_card.h"
#include "app/features/peloton/v2/kit_card_panels.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace qor::test {
namespace {

TeamIdentity flyers() { return TeamIdentity::fromJson({}, QStringLiteral("Harbour Flyers")); }

KitCardDesign designOf(KitCardVariant variant) { return KitCardSettings::defaults().designFor(variant); }

TEST(KitCardPanelsTest, TheTeamCardTakesTheRoomItHasWithinItsBounds) {
  struct Case {
    int area;
    int card;
  } const cases[] = {{1000, 420}, {452, 420}, {300, 268}, {150, 200}, {0, 200}};
  // 32 comes off the area before the bounds apply: 452 gives exactly the upper bound of 420, 300
  // gives 268, and 150 leaves 118, which is raised to 200. An area of 0 passes -32 and still gives
  // 200.
  for (const Case& c : cases) EXPECT_EQ(TeamCardPanel::cardWidthFor(c.area - 32), c.card) << c.area;

  TeamCardPanel panel(flyers(), QStringLiteral("Harbour Flyers"), teamCardFacts(flyers(), 2, 140, 8, 1, std::nullopt),
                      designOf(KitCardVariant::team));
  panel.resize(1000, 800);
  panel.show();
  // The width is read only after pending events have run, since show and resize do not settle a
  // layout at once. The same holds after the second resize.
  QApplication::processEvents();
  ASSERT_TRUE(panel.card());
  EXPECT_DOUBLE_EQ(panel.card()->cardWidth(), 420);
  panel.resize(300, 800);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(panel.card()->cardWidth(), 268) << "the card follows a narrower panel";
  EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("team-card-edit")), nullptr) << "no edit without an action";
  EXPECT_EQ(panel.fileName(), QStringLiteral("harbour-flyers-team-card.png"));
}

TEST(KitCardPanelsTest, EditRunsItsActionAndShareOpensTheShareSheet) {
  // Captured by reference in the edit action, so it is declared before the window and outlives the
  // panel inside it.
  int edits = 0;
  auto window = std::make_unique<QWidget>();
  window->resize(900, 900);
  // The window owns the panel as its parent, so the test does not delete it.
  auto* panel = new TeamCardPanel(flyers(), QStringLiteral("Harbour Flyers"),
                                  teamCardFacts(flyers(), 2, 140, 8, 1, std::nullopt), designOf(KitCardVariant::team),
                                  [&edits] { ++edits; }, window.get());
  panel->resize(900, 900);
  window->show();
  QApplication::processEvents();
  auto* edit = panel->findChild<QAbstractButton*>(QStringLiteral("team-card-edit"));
  ASSERT_TRUE(edit);
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_EQ(edits, 1);
  QTest::mouseClick(panel->findChild<QAbstractButton*>(QStringLiteral("team-card-share")), Qt::LeftButton);
  // The save button is looked for under the window, not the panel, and waited for, because it need
  // not exist when the click returns.
  EXPECT_TRUE(waitUntil([&] { return window->findChild<QWidget*>(QStringLiteral("kit-card-save")) != nullptr; }));
}

TEST(KitCardPanelsTest, TheRiderCardSaysWhetherItMatchesTheKitAndIsSavedUnderTheRidersName) {
  for (const bool matches : {true, false}) {
    RiderCardSection section(flyers(), QStringLiteral("Harbour Flyers"),
                             riderCardFacts(QStringLiteral("Anna de Vries"), 7, QStringLiteral("Rider")),
                             designOf(KitCardVariant::rider), matches);
    ASSERT_TRUE(section.card());
    EXPECT_DOUBLE_EQ(section.card()->cardWidth(), 132);
    // Comparing the lookup with null gives a bool, so one line checks that the mark is there when
    // the card matches and absent when it does not.
    EXPECT_EQ(section.findChild<QWidget*>(QStringLiteral("rider-card-matches-kit")) != nullptr, matches);
    EXPECT_EQ(section.findChild<QLabel*>(QStringLiteral("rider-card-made-from"))->text(),
              QStringLiteral("Made from the Harbour Flyers kit"));
    // The name comes from the rider, in lower case with hyphens for spaces, and not from the team.
    // The match flag leaves it unchanged.
    EXPECT_EQ(section.fileName(), QStringLiteral("anna-de-vries-rider-card.png"));
  }
}

}  // namespace
}  // namespace qor::test
