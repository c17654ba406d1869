// The rider blocks the peloton's rider sheet places once the peloton is
// installed: the full attribute radar with its groups and capacities and the
// age block on the overview, the recent activity on the career tab.
#include "app/core/feature/feature_registry.h"
#include "app/features/peloton/services/rider_social_service.h"
#include "app/features/peloton/v2/rider_detail_sheet.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor {
// Declared by hand, so its parameters must match the definition or the test will not link.
void installPelotonFeature(FeatureRegistry& registry);

namespace test {
namespace {

const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Installs the peloton feature for real and opens the sheet as the app would, so the blocks come
// through the sheet's hooks and not from the test. Hooks and registry are shared by the whole
// process; SetUp keeps the old hooks and TearDown puts them back.
class RiderSheetBlocksTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    // Copied before the install, while the hooks are still as the previous test left them.
    saved = RiderSheetHooks::instance();
    FeatureRegistry::instance().clear();
    installPelotonFeature(FeatureRegistry::instance());
    openWindow({1280, 1400});
  }
  void TearDown() override {
    // The sheet goes before its hooks are swapped back and the registry is emptied, so nothing on
    // screen still depends on them.
    closeWindow();
    RiderSheetHooks::instance() = saved;
    FeatureRegistry::instance().clear();
    RiderSocialService::instance().clear();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  RiderSheetHooks saved;
};

TEST_F(RiderSheetBlocksTest, TheOverviewShowsTheRatingsAndAgeAndTheCareerTabTheRecentActivity) {
  signInAs("manager@demo.qorvane.test");
  PelotonRiderProfile profile;
  // Just an id and a name are set, so ratings, age and activity have to be found through the rider
  // id.
  profile.id = kTomas;
  profile.displayName = QStringLiteral("Tomas Reyes");
  RiderDetailSheetInputs in;
  in.profile = profile;
  in.displayName = profile.displayName;
  in.riderId = kTomas;
  RiderDetailSheet::show(window.get(), std::move(in));
  clock.advance(std::chrono::milliseconds(400));
  ASSERT_TRUE(waitFor([&] { return shown("rider-radar-chart") && shown("rider-age-block"); }));
  settle();
  EXPECT_EQ(shown("rider-radar-chart")->size(), QSize(220, 220));
  EXPECT_TRUE(shown("attribute-row-long_tt_ability")) << "all nine ratings, in their groups";
  QStringList capacities;
  // Counts visible rows by name prefix, so hidden leftovers do not raise the number.
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisible() && w->objectName().startsWith(u"capacity-row-")) capacities << w->objectName();
  EXPECT_EQ(capacities.size(), 7);
  // The year comes from the test clock, not from the machine, and the age is counted from 1985: a
  // clock in 2025 gives Age 40.
  const int year = clock.nowDateTime().toLocalTime().date().year();
  EXPECT_EQ(textOf("age-value"), "Age " + QString::number(year - 1985));
  grabAsShown(QStringLiteral("rider_sheet_blocks_overview"));

  click("rider-tab-career");
  ASSERT_TRUE(waitFor([&] { return shown("activity-feed-title") != nullptr; }));
  settle();
  EXPECT_EQ(textOf("activity-feed-title"), "RECENT ACTIVITY");
  EXPECT_EQ(textsOf("activity-title").first(), "Stage 3 · Innsbruckring");
  EXPECT_EQ(textsOf("activity-title").size(), 5);
  grabAsShown(QStringLiteral("rider_sheet_blocks_career"));
}

TEST_F(RiderSheetBlocksTest, ARiderOnATeamHasHisLiveCardUnderTheNumbersAndAFreeAgentNone) {
  signInAs("manager@demo.qorvane.test");
  // The team case runs first and closes its sheet. The free agent case leaves the loop with its
  // sheet open, and TearDown closes the window.
  for (const bool onTeam : {true, false}) {
    PelotonRiderProfile profile;
    profile.id = kTomas;
    profile.displayName = QStringLiteral("Tomas Reyes");
    if (onTeam) {
      profile.teamId = kFlyers;
      profile.teamName = QStringLiteral("Harbour Flyers");
    }
    RiderDetailSheetInputs in;
    in.profile = profile;
    in.displayName = profile.displayName;
    in.riderId = kTomas;
    RiderDetailSheet::show(window.get(), std::move(in));
    clock.advance(std::chrono::milliseconds(400));
    ASSERT_TRUE(waitFor([&] { return shown("rider-sheet-stats") != nullptr; }));
    settle();
    if (!onTeam) {
      EXPECT_EQ(shown("rider-card-section"), nullptr);
      break;
    }
    ASSERT_NE(shown("rider-card-section"), nullptr);
    // Mapped to the window because the two blocks may sit in different parents; the smaller y is
    // the higher one.
    EXPECT_LT(shown("rider-sheet-stats")->mapTo(window.get(), QPoint()).y(),
              shown("rider-card-section")->mapTo(window.get(), QPoint()).y());
    EXPECT_EQ(textOf("rider-card-made-from"), "Made from the Harbour Flyers kit");
    grabAsShown(QStringLiteral("rider_sheet_card_section"));
    click("rider-card-share");
    ASSERT_TRUE(waitFor([&] { return shown("kit-card-save") != nullptr; }));
    // Sharing opened a second layer over the sheet, so the first close takes that one and the next
    // takes the sheet itself.
    topLayer()->close();
    settle();
    topLayer()->close();
    settle();
  }
}

}  // namespace
}  // namespace test
}  // namespace qor
