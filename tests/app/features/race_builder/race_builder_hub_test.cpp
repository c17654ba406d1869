// The race builder hub: its admin gate (nothing is asked of the backend for
// anyone but a league admin), the season picker over the chosen season's
// stage list, the weekday tab beside it, and a failed season list.
#include "app/features/race_builder/views/race_builder_hub.h"

#include "app/core/theme/qor_palette.h"
#include "app/features/race_builder/race_builder_api.h"
#include "app/features/race_builder/views/weekday_races_tab.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/view_window_fixture.h"

#include <QComboBox>
#include <QTabBar>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

const QString kSeason = QStringLiteral("10000000-0000-4000-8000-000000000002");

class RaceBuilderHubTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    openWindow({1000, 900});
  }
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
  void signInWithContext(const char* email) {
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  RaceBuilderHub* openHub() {
    // The hub as the admin console's Seasons section shows it.
    hub = place(new RaceBuilderHub);
    EXPECT_TRUE(waitFor([&] {
      return !hub->isOpen() || (!hub->seasonsLoading() && hub->weekdayTab() && !hub->weekdayTab()->isLoading());
    }));
    settle();
    return hub;
  }
  QComboBox* picker() const {
    for (QComboBox* box : window->findChildren<QComboBox*>())
      if (box->isVisible() && box->objectName().startsWith(u"builder-season-")) return box;
    return nullptr;
  }
  QStringList stageListsShown() const {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(u"rb-stage-list-")) out << w->objectName();
    return out;
  }
  // What reached the backend's seasons, stages, races and builder procedures.
  qsizetype builderRequests() const {
    qsizetype n = 0;
    for (const FakeRequest& r : backend.requests())
      if (r.path.startsWith(u"/rest/v1/seasons") || r.path.startsWith(u"/rest/v1/races") ||
          r.path.startsWith(u"/rest/v1/stages") || r.path.startsWith(u"/rest/v1/divisions") ||
          r.path.startsWith(u"/rest/v1/rpc/fn_admin") || r.path.startsWith(u"/rest/v1/rpc/fn_race_entry_counts"))
        ++n;
    return n;
  }

  RaceBuilderHub* hub = nullptr;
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
  EXPECT_EQ(stageListsShown(), QStringList{"rb-stage-list-" + kSeason});
  EXPECT_TRUE(shown("rb-stage-list-" + kSeason)->findChild<RaceBuilderTab*>());
  renderAcross("race_builder_hub_league");

  // Another season: its own list in place of the old one.
  const QString other = listed[0].id == kSeason ? listed[1].id : listed[0].id;
  box->setCurrentIndex(box->findData(other));
  settle();
  EXPECT_EQ(hub->chosenSeasonId(), other);
  EXPECT_EQ(picker()->objectName(), "builder-season-" + other);
  EXPECT_EQ(stageListsShown(), QStringList{"rb-stage-list-" + other});

  hub->showTab(1);
  settle();
  EXPECT_TRUE(shown("weekday-races-tab"));
  EXPECT_TRUE(shown("wk-event-wk-midweek-tempo"));
  renderAcross("race_builder_hub_weekday");
}

TEST_F(RaceBuilderHubTest, AFailedSeasonListShowsTheErrorWithRetryAndOffersNoSeason) {
  signInWithContext("admin@demo.qorvane.test");
  backend.failWith(QStringLiteral("/rest/v1/seasons"), 500, {}, 1);
  openHub();
  ASSERT_TRUE(hub->isOpen());
  EXPECT_TRUE(hub->seasonsFailure());
  EXPECT_EQ(hub->chosenSeasonId(), std::nullopt);
  QWidget* error = shown("rb-seasons-error");
  ASSERT_TRUE(error);
  EXPECT_TRUE(textOf("load-error-text").startsWith("Could not load the seasons.")) << textOf("load-error-text").toStdString();
  EXPECT_FALSE(picker());
  EXPECT_TRUE(stageListsShown().isEmpty()) << "nothing that needs a season is offered";
  EXPECT_FALSE(shown("rb-seasons-empty")) << "a failure is not an empty list";
  renderAcross("race_builder_hub_error");

  auto* retry = error->findChild<QAbstractButton*>(QStringLiteral("load-error-retry"));
  ASSERT_TRUE(retry);
  retry->click();
  ASSERT_TRUE(waitFor([&] { return !hub->seasonsLoading() && picker() != nullptr; }));
  EXPECT_EQ(hub->chosenSeasonId(), kSeason);
  EXPECT_FALSE(shown("rb-seasons-error"));
  EXPECT_EQ(stageListsShown(), QStringList{"rb-stage-list-" + kSeason});
}

TEST_F(RaceBuilderHubTest, NoOneButALeagueAdminGetsInAndNothingIsAskedForThem) {
  signInWithContext("manager@demo.qorvane.test");
  ASSERT_FALSE(TeamContextService::instance().contextNotifier().value()->isLeagueAdmin);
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
  ASSERT_TRUE(waitFor([&] { return hub->isOpen() && !hub->seasonsLoading(); }));
  EXPECT_GT(builderRequests(), before);
  EXPECT_EQ(hub->chosenSeasonId(), kSeason);

  // The admin signs out while the season list is read again: nothing lands.
  backend.stallReplies(QStringLiteral("/rest/v1/seasons"), 1);
  startDetached(hub->loadSeasons());
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  contexts->contextNotifier().setValue(std::nullopt);
  settle();
  EXPECT_FALSE(hub->isOpen());
  EXPECT_TRUE(shown("race-builder-admin-only"));
  backend.releaseStalled();
  settle();
  clock.advance(1s);
  settle();
  EXPECT_TRUE(hub->seasons().isEmpty());
  EXPECT_FALSE(picker());

  // A context without the admin flag keeps it shut; staff is not enough.
  TeamContext staff;
  staff.riderId = QStringLiteral("staff-1");
  staff.isLeagueStaff = true;
  const qsizetype shut = builderRequests();
  contexts->contextNotifier().setValue(staff);
  settle();
  EXPECT_FALSE(hub->isOpen());
  EXPECT_EQ(builderRequests(), shut);
}

}  // namespace
}  // namespace qor::test
