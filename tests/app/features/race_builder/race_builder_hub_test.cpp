// The race builder hub: its admin gate (nothing is asked of the backend for
// anyone but a league admin), the stage console with its season picker, the
// weekday tab beside it, a league without seasons and a failed season list.
#include "app/features/race_builder/views/race_builder_hub.h"

#include "app/core/theme/qor_palette.h"
#include "app/features/race_builder/race_builder_api.h"
#include "app/features/race_builder/views/race_builder_tab.h"
#include "app/features/race_builder/views/weekday_races_tab.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>
#include <QTabBar>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

const QString kSeason = QStringLiteral("10000000-0000-4000-8000-000000000002");

// Each test sets up the account and the backend's answers before openHub(), because the hub checks
// its gate and starts reading as soon as it is shown. Builder services are the app's own and only
// the backend behind them is fake.
class RaceBuilderHubTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    openWindow({1000, 900});
  }
  // The order matters. Held replies are released and settled while the window still stands, so no
  // request is left waiting, and the extra second lets short timers run out once it is closed. The
  // testing instance is cleared before contexts is reset, otherwise the service singleton would
  // point at a destroyed object.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(1s);
    settle();
    TeamContextService::setInstanceForTesting(nullptr);
    contexts.reset();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Loads the context before the hub exists, so the gate has its answer at once. The ASSERT only
  // leaves this helper: after a failed load the calling test still runs on.
  void signInWithContext(const char* email) {
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  RaceBuilderHub* openHub() {
    // The hub as the admin console's Seasons section shows it.
    hub = place(new RaceBuilderHub);
    // A closed gate ends the wait immediately, as there are no tabs to load. An open one needs
    // both tabs to finish, and the weekday tab may not exist yet, hence its null check.
    EXPECT_TRUE(waitFor([&] {
      return !hub->isOpen() || (!hub->leagueTab()->isLoading() && hub->weekdayTab() && !hub->weekdayTab()->isLoading());
    }));
    settle();
    return hub;
  }
  // The object name ends in the chosen season's id, so only the prefix can be matched. Hidden
  // boxes are passed over, and null means that no picker is on screen.
  QComboBox* picker() const {
    for (QComboBox* box : window->findChildren<QComboBox*>())
      if (box->isVisible() && box->objectName().startsWith(u"builder-season-")) return box;
    return nullptr;
  }
  // What reached the backend's seasons, stages, races and builder procedures.
  qsizetype builderRequests() const {
    // The count covers the whole test and never goes back, so callers compare it with a value
    // taken earlier. Paths match by prefix, which lets fn_admin stand for fn_admin_run_stage_tick
    // as well.
    qsizetype n = 0;
    for (const FakeRequest& r : backend.requests())
      if (r.path.startsWith(u"/rest/v1/seasons") || r.path.startsWith(u"/rest/v1/races") ||
          r.path.startsWith(u"/rest/v1/stages") || r.path.startsWith(u"/rest/v1/divisions") ||
          r.path.startsWith(u"/rest/v1/rpc/fn_admin") || r.path.startsWith(u"/rest/v1/rpc/fn_race_entry_counts"))
        ++n;
    return n;
  }

  // Set anew by each openHub(). A test that deletes the hub must open another before using this
  // pointer again.
  RaceBuilderHub* hub = nullptr;
  // Filled only by the test that drives the context by hand. The singleton gets the bare pointer,
  // so this object has to live until TearDown() has cleared it.
  std::unique_ptr<TeamContextService> contexts;
};

TEST_F(RaceBuilderHubTest, AnAdminPicksASeasonOverItsStageListBesideTheWeekdayRaces) {
  signInWithContext("admin@demo.qorvane.test");
  openHub();
  ASSERT_TRUE(hub->isOpen());
  EXPECT_FALSE(shown("race-builder-admin-only"));
  auto* tabs = shown<QTabBar>("rb-tabs");
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "League stages");
  EXPECT_EQ(tabs->tabData(0).toString(), "rb-tab-league");
  EXPECT_EQ(tabs->tabText(1), "Weekday races");
  EXPECT_EQ(tabs->tabData(1).toString(), "rb-tab-weekday");

  // Asked of the service directly, so the picker's rows can be compared with it index by index, in
  // the same order. Two seasons are the minimum, since the test later switches to a second one.
  const QList<BuilderSeason> listed = await(RaceBuilderService::instance().seasons());
  ASSERT_GE(listed.size(), 2);
  EXPECT_EQ(hub->chosenSeasonId(), kSeason) << "the season in play";
  QComboBox* box = picker();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->objectName(), "builder-season-" + kSeason);
  ASSERT_EQ(box->count(), listed.size());
  for (int i = 0; i < box->count(); ++i)
    EXPECT_EQ(box->itemText(i), listed[i].name + " (" + listed[i].status + ")");
  EXPECT_EQ(box->currentData().toString(), kSeason);
  EXPECT_TRUE(shown("rb-league-page")->findChild<RaceBuilderTab*>());
  EXPECT_FALSE(hub->leagueTab()->stages().isEmpty());
  renderAcross("race_builder_hub_league");

  // Another season: its stages in place of the old ones.
  const QString other = listed[0].id == kSeason ? listed[1].id : listed[0].id;
  // The row is found by its season id, because the order of the list is not fixed here.
  box->setCurrentIndex(box->findData(other));
  ASSERT_TRUE(waitFor([&] { return !hub->leagueTab()->isLoading(); }));
  settle();
  EXPECT_EQ(hub->chosenSeasonId(), other);
  // The picker is looked up again because its name follows the season; the old name would no
  // longer match.
  EXPECT_EQ(picker()->objectName(), "builder-season-" + other);
  for (const BuilderStage& stage : hub->leagueTab()->stages()) EXPECT_EQ(stage.seasonId, other);

  hub->showTab(1);
  settle();
  EXPECT_TRUE(shown("weekday-races-tab"));
  EXPECT_TRUE(shown("wk-event-wk-midweek-tempo"));
  renderAcross("race_builder_hub_weekday");
}

TEST_F(RaceBuilderHubTest, AFailedSeasonListIsItsTextAndOffersNoSeasonUntilTheViewStartsAgain) {
  signInWithContext("admin@demo.qorvane.test");
  // Only one reply fails, which is what lets the second openHub() below read the list normally.
  backend.failWith(QStringLiteral("/rest/v1/seasons"), 400, R"({"code":"P0001","message":"Seasons are being moved"})", 1);
  openHub();
  ASSERT_TRUE(hub->isOpen());
  EXPECT_TRUE(hub->leagueTab()->seasonsFailed());
  EXPECT_EQ(hub->chosenSeasonId(), std::nullopt);
  EXPECT_EQ(textOf("builder-error-text"), "Seasons are being moved");
  EXPECT_FALSE(shown("load-error-retry")) << "the text alone";
  EXPECT_FALSE(shown("builder-empty")) << "a failure is not an empty season";
  EXPECT_FALSE(enabled("builder-add"));
  EXPECT_FALSE(enabled("builder-shift"));
  // The tick works on no particular season, so it stays usable when adding and shifting stages do
  // not.
  EXPECT_TRUE(enabled("builder-tick"));
  renderAcross("race_builder_hub_error");

  // The view started again reads the list again.
  delete hub;
  openHub();
  EXPECT_EQ(hub->chosenSeasonId(), kSeason);
  EXPECT_FALSE(shown("builder-error-text"));
  EXPECT_TRUE(enabled("builder-add"));
}

TEST_F(RaceBuilderHubTest, WithNoSeasonTheTickAndTheCalendarStillApplyOverNoStages) {
  signInWithContext("admin@demo.qorvane.test");
  // An empty table is a successful answer with no rows, so the hub shows its empty text here and
  // not the error text of a failed list.
  backend.setTable(QStringLiteral("seasons"), QJsonArray{});
  openHub();
  ASSERT_TRUE(hub->isOpen());
  EXPECT_EQ(hub->chosenSeasonId(), std::nullopt);
  EXPECT_EQ(textOf("builder-empty"), "No stages in this season yet");
  EXPECT_FALSE(shown("rb-seasons-empty"));
  EXPECT_FALSE(enabled("builder-add"));
  EXPECT_FALSE(enabled("builder-shift"));
  EXPECT_TRUE(enabled("builder-tick"));
  EXPECT_TRUE(shown("publish-calendar")) << "the calendar button with its own rules";
  click("builder-tick");
  // Both halves are needed: the button is also enabled before the click takes effect, so only the
  // recorded call together with the button coming back shows that the tick has finished.
  ASSERT_TRUE(waitFor([&] { return rpcRequests("fn_admin_run_stage_tick").size() == 1 && enabled("builder-tick"); }));
}

TEST_F(RaceBuilderHubTest, NoOneButALeagueAdminGetsInAndNothingIsAskedForThem) {
  signInWithContext("manager@demo.qorvane.test");
  ASSERT_FALSE(TeamContextService::instance().contextNotifier().value()->isLeagueAdmin);
  // Taken after sign-in and context load, which send requests of their own. The five seconds below
  // give any delayed read or timer its chance to show up in the count.
  const qsizetype before = backend.requests().size();
  openHub();
  clock.advance(5s);
  settle();
  EXPECT_FALSE(hub->isOpen());
  EXPECT_EQ(textOf("race-builder-admin-only"), "The race manager is for league admins.");
  EXPECT_FALSE(shown("rb-tabs"));
  EXPECT_FALSE(picker());
  EXPECT_EQ(backend.requests().size(), before) << "no request leaves for a manager";
  renderAcross("race_builder_hub_admin_only");
}

TEST_F(RaceBuilderHubTest, TheGateFollowsTheContextAndDropsWhatTheLastAdminStarted) {
  signInAs("admin@demo.qorvane.test");
  // With empty Sources the context changes only when the test sets the notifier, so the gate can
  // be opened and shut at will. That is also why this test uses plain signInAs().
  contexts = std::make_unique<TeamContextService>(TeamContextService::Sources{});
  TeamContextService::setInstanceForTesting(contexts.get());
  const qsizetype before = builderRequests();
  openHub();
  EXPECT_FALSE(hub->isOpen()) << "no context yet";
  EXPECT_EQ(builderRequests(), before);

  TeamContext admin;
  admin.riderId = QStringLiteral("admin-1");
  admin.isLeagueAdmin = true;
  contexts->contextNotifier().setValue(admin);
  ASSERT_TRUE(waitFor([&] { return hub->isOpen() && !hub->leagueTab()->isLoading(); }));
  EXPECT_GT(builderRequests(), before);
  EXPECT_EQ(hub->chosenSeasonId(), kSeason);

  // The admin signs out while the season is read again: nothing lands.
  backend.stallReplies(QStringLiteral("/rest/v1/stages"), 1);
  // Started without waiting, since its reply is held back and awaiting it here would never finish.
  // The wait on stalledCount() makes sure the read is under way before the admin's context goes.
  startDetached(RaceBuilderTab::loadSeason(hub->leagueTab()));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  contexts->contextNotifier().setValue(std::nullopt);
  settle();
  EXPECT_FALSE(hub->isOpen());
  EXPECT_TRUE(shown("race-builder-admin-only"));
  EXPECT_EQ(hub->leagueTab(), nullptr);
  // The late reply arrives after the league tab is gone. It must neither bring back the picker nor
  // the tick button.
  backend.releaseStalled();
  settle();
  clock.advance(1s);
  settle();
  EXPECT_FALSE(picker());
  EXPECT_FALSE(shown("builder-tick"));

  // A context without the admin flag keeps it shut; staff is not enough.
  TeamContext staff;
  staff.riderId = QStringLiteral("staff-1");
  staff.isLeagueStaff = true;
  // A fresh baseline, because the admin's reads above have already raised the count.
  const qsizetype shut = builderRequests();
  contexts->contextNotifier().setValue(staff);
  settle();
  EXPECT_FALSE(hub->isOpen());
  EXPECT_EQ(builderRequests(), shut);
}

}  // namespace
}  // namespace qor::test
