// The ZRL season in the demo league end to end, through the app's router and
// the real pages: the manager opens the season from the home, plans the next
// round and pastes the next season; the rider answers the season on his home
// and the manager finds the answers on the season page.
#include "app/core/account/account_install.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/zrl/zrl_season_api.h"
#include "app/core/zrl/zrl_season_board.h"
#include "app/core/zrl/zrl_season_home_card.h"
#include "app/features/home/screens/home_screen.h"
#include "app/features/home/services/race_start_reminders.h"
#include "app/features/home/views/your_week_card.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/zrl/round/zrl_round_screen.h"
#include "app/features/zrl/season/season_grid.h"
#include "app/features/zrl/season/zrl_season_screen.h"
#include "app/core/widgets/grid_canvas.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
void installHomeFeature(FeatureRegistry& registry);
void installZrlFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kManager = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kRider = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");
const QString kElin = QStringLiteral("50000000-0000-4000-8000-000000000004");
// The next round: in two days, its line-up a draft of three starters.
const QString kNextRound = QStringLiteral("70000000-0000-4000-8000-000000000003");
const QString kNewSeason = QStringLiteral("ZRL Season 20");
// The read of the rider's week on his home, and his answers for many races.
const QString kWeekRead = QStringLiteral("/rest/v1/rpc/fn_team_calendar");
const QString kAnswers = QStringLiteral("/rest/v1/rpc/fn_set_zrl_availability_many");

class ZrlDemoFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installHomeFeature(FeatureRegistry::instance());
    installZrlFeature(FeatureRegistry::instance());
    RaceStartReminders::instance().reset();
    loadDemoLeague();
    openWindow({1280, 1000});
  }
  void TearDown() override {
    backend.releaseStalled();
    closeWindow();
    setAppRouterForTesting(nullptr);
    RaceStartReminders::instance().reset();
    FeatureRegistry::instance().clear();
    setPlatformReduceMotionForTesting(std::nullopt);
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }

  // The app's pages at the home, for whoever is signed in.
  void openApp() {
    useSignedInAppRouter(QStringLiteral("/"));
    place(new routing::RouterView(&appRouter(), window.get()));
    settle();
  }
  QString location() const { return appRouter().currentLocation(); }
  ZrlSeasonBody* seasonBody() const {
    for (auto* b : window->findChildren<ZrlSeasonBody*>())
      if (b->isVisible()) return b;
    return nullptr;
  }
  bool seasonLoaded() const {
    ZrlSeasonBody* body = seasonBody();
    return body && body->board() && !body->isLoading();
  }
  // From the home's week card to the season page.
  void openSeasonFromTheHome() {
    ASSERT_TRUE(waitFor([&] { return shown("zrl-season-home-open") != nullptr; })) << "the week's season card";
    EXPECT_EQ(textOf("zrl-season-home-text"), QStringLiteral("ZRL season · 2 of 4 races unanswered"));
    click("zrl-season-home-open");
    ASSERT_TRUE(waitFor([&] { return location() == u"/zrl/season" && seasonLoaded(); }));
    settle();
  }
  // The rider's home with the read of his week held back: asked as the home
  // opens, it is still out when he taps "All in".
  void openTheRidersHomeWithHisWeekHeld() {
    signInAs("rider@demo.qorvane.test");
    backend.stallReplies(kWeekRead, 1);
    openApp();
    ASSERT_TRUE(waitFor([&] { return shown("zrl-season-home-all-in") != nullptr; })) << "the week's season card";
    ASSERT_EQ(textOf("zrl-season-home-text"), QStringLiteral("ZRL season · 2 of 4 races unanswered"));
    ASSERT_NE(weekCard(), nullptr);
    ASSERT_FALSE(weekCard()->events().has_value()) << "the week's read is out";
  }
  YourWeekCard* weekCard() const { return window->findChild<YourWeekCard*>(); }
  // Once every read has landed the home still counts the answers: nothing is
  // left to answer, and the home's board was read again with them.
  void expectTheHomeKeepsTheAnswers() {
    ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 0 && !replyOnItsWay() && weekCard()->events(); }));
    settle();
    EXPECT_EQ(shown("zrl-season-home-card"), nullptr) << textOf("zrl-season-home-text").toStdString();
    EXPECT_EQ(rpcRequests(QStringLiteral("fn_set_zrl_availability_many")).size(), 1) << "the answers went out once";
    auto* home = window->findChild<HomeScreen*>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->zrlBoard().value().has_value());
    EXPECT_EQ(zrlSeasonUnanswered(home->zrlBoard().value(), clock.nowDateTime()), QStringList());
  }
  QStringList storedStarters(const QString& eventId) const {
    QStringList ids;
    for (const QJsonValue& b : backend.table(QStringLiteral("zrl_boards")))
      for (const QJsonValue& r : b.toObject().value(u"rounds").toArray())
        if (r.toObject().value(u"event_id").toString() == eventId)
          for (const QJsonValue& p : r.toObject().value(u"lineup").toObject().value(u"starters").toArray())
            ids << p.toObject().value(u"rider_id").toString();
    return ids;
  }
  QList<ZrlSeasonRace> racesOf(const QString& season) {
    const ZrlSeasonBoard board = run(ZrlSeasonApi::instance().seasonBoard(kTeam, season), &clock);
    QList<ZrlSeasonRace> out;
    for (const ZrlSeasonRace& r : board.races)
      if (r.season == season) out << r;
    return out;
  }
  // Two races a week apart, the first five weeks from now at 19:00.
  QString twoRaces() const {
    const QDate first = clock.nowDateTime().date().addDays(35);
    QStringList lines;
    for (int i = 0; i < 2; ++i)
      lines << QStringLiteral("Round %1 · %2 19:00 · Watopia · Tempus Fugit")
                   .arg(i + 1)
                   .arg(first.addDays(7 * i).toString(Qt::ISODate));
    return lines.join(QLatin1Char('\n'));
  }
};

// Team stats tells the squad it races each Tuesday: every round of its season
// starts on a Tuesday, whatever day the demo runs, the raced ones before now.
TEST_F(ZrlDemoFlowTest, TheSquadsRoundsAreOnTuesdaysAsTeamStatsSays) {
  signInAs("manager@demo.qorvane.test");
  const QList<ZrlSeasonRace> races = racesOf(QStringLiteral("ZRL Season 18"));
  ASSERT_EQ(races.size(), 6);
  int raced = 0;
  for (const ZrlSeasonRace& r : races) {
    SCOPED_TRACE(r.title.toStdString());
    EXPECT_EQ(r.startsAt.toUTC().date().dayOfWeek(), Qt::Tuesday) << r.startsAt.toString(Qt::ISODate).toStdString();
    raced += r.startsAt < clock.nowDateTime();
  }
  EXPECT_EQ(raced, 2) << "Round 1's two races are raced";
}

TEST_F(ZrlDemoFlowTest, TheManagerOpensTheSeasonFromTheHomePlansTheNextRoundAndPastesTheNextSeason) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  signInAs("manager@demo.qorvane.test");
  openApp();
  ASSERT_TRUE(waitFor([&] { return shown("zrl-season-home-open") != nullptr; }));
  // The week card sits below the manager's desk: the picture shows it.
  renderAcross(QStringLiteral("zrl_flow_manager_home"), 1000, [&](int) {
    QWidget* card = shown("zrl-season-home-card");
    for (QWidget* w = card; w; w = w->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(card, 0, 200);
    settle();
  });
  window->resize(1280, 1000);
  openSeasonFromTheHome();

  // The next round's column header opens it; the manager adds a starter and saves.
  ASSERT_NE(seasonBody()->grid(), nullptr);
  seasonBody()->grid()->cellsCanvas()->pressItem(QStringLiteral("season-header-") + kNextRound);
  ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/zrl/") + kNextRound; }));
  ZrlRoundScreen* round = nullptr;
  ASSERT_TRUE(waitFor([&] {
    round = window->findChild<ZrlRoundScreen*>();
    return round && round->boardView() && !round->busy();
  }));
  settle();
  LineupBoardView* board = round->boardView();
  const QRect from = board->elementRect(QStringLiteral("board-pool-") + kElin);
  ASSERT_FALSE(from.isEmpty());
  QTest::mouseClick(board, Qt::LeftButton, {}, from.center());
  const QRect to = board->elementRect(QStringLiteral("board-slot-s4"));
  ASSERT_FALSE(to.isEmpty());
  QTest::mouseClick(board, Qt::LeftButton, {}, to.center());
  settle();
  ASSERT_TRUE(round->dirty());
  click("zrl-lineup-save");
  ASSERT_TRUE(waitFor([&] { return !round->busy() && !round->dirty(); }));
  EXPECT_EQ(storedStarters(kNextRound), (QStringList{kCleo, kRider, kManager, kElin}));

  // Back on the season page the manager pastes the next season's races.
  startDetached(appRouter().pop());
  ASSERT_TRUE(waitFor([&] { return location() == u"/zrl/season" && seasonLoaded(); }));
  settle();
  click("zrl-season-paste");
  ASSERT_TRUE(waitFor([&] { return shown("paste-sheet") != nullptr; }));
  settle();
  type("paste-season", kNewSeason);
  shown<QTabBar>("paste-steps")->setCurrentIndex(2);
  settle();
  shown<QPlainTextEdit>("paste-text")->setPlainText(twoRaces());
  clock.advance(std::chrono::milliseconds(200));
  settle();
  ASSERT_EQ(shown<QAbstractButton>("paste-create")->text(), QStringLiteral("Create 2 races"));
  click("paste-create");
  ASSERT_TRUE(waitFor([&] { return shown("paste-sheet") == nullptr && seasonLoaded(); }));
  EXPECT_EQ(racesOf(kNewSeason).size(), 2);
  EXPECT_EQ(rpcRequests("fn_save_zrl_rounds_bulk").size(), 1);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zrl-season-label-") + kNewSeason) != nullptr; }))
      << "the new season's chip";
}

TEST_F(ZrlDemoFlowTest, TheRiderAnswersTheSeasonOnTheHomeAndTheManagerSeesIt) {
  signInAs("rider@demo.qorvane.test");
  openApp();
  ASSERT_TRUE(waitFor([&] { return shown("zrl-season-home-all-in") != nullptr; })) << "the week's season card";
  EXPECT_EQ(textOf("zrl-season-home-text"), QStringLiteral("ZRL season · 2 of 4 races unanswered"));
  click("zrl-season-home-all-in");
  ASSERT_TRUE(waitFor([&] { return shown("zrl-season-home-card") == nullptr; })) << "nothing is left to answer";

  // The manager's season page, reached from his home, shows the rider in for all four races ahead.
  closeWindow();
  setAppRouterForTesting(nullptr);
  run(SupabaseService::client().auth().signOut());
  signInAs("manager@demo.qorvane.test");
  openWindow({1280, 1000});
  openApp();
  openSeasonFromTheHome();
  int inFor = 0;
  for (const ZrlSeasonRace& race : seasonBody()->board()->races)
    if (const auto member = race.member(kRider); member && !race.started && member->answer.status == StageAvailability::yes)
      ++inFor;
  EXPECT_EQ(inFor, 4) << "rounds 3 and 4 answered before, 5 and 6 just now";
}

// A read of the home that was asked before the rider answered lands after
// his answers: the home rebuilds and still shows them.
TEST_F(ZrlDemoFlowTest, AReadAskedBeforeTheAnswersThatLandsAfterThemLeavesThemOnTheHome) {
  openTheRidersHomeWithHisWeekHeld();
  click("zrl-season-home-all-in");
  ASSERT_TRUE(waitFor([&] {
    return rpcRequests(QStringLiteral("fn_set_zrl_availability_many")).size() == 1 && !replyOnItsWay();
  }));
  settle();
  ASSERT_EQ(shown("zrl-season-home-card"), nullptr) << "the answered card goes at once";
  backend.releaseStalled(kWeekRead);
  expectTheHomeKeepsTheAnswers();
}

// The same read lands while the answers are on their way: the home rebuilds,
// the card still waits for its answers (no second "All in") and then goes.
TEST_F(ZrlDemoFlowTest, AReadThatLandsWhileTheAnswersAreOnTheirWayLeavesThemOnTheHome) {
  backend.stallReplies(kAnswers, 1);
  openTheRidersHomeWithHisWeekHeld();
  click("zrl-season-home-all-in");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 2; })) << "the answers are held too";
  backend.releaseStalled(kWeekRead);
  ASSERT_TRUE(waitFor([&] { return weekCard()->events().has_value(); }));
  settle();
  auto* allIn = shown<QAbstractButton>("zrl-season-home-all-in");
  ASSERT_NE(allIn, nullptr) << "the card stays while its answers are on their way";
  EXPECT_FALSE(allIn->isEnabled()) << "no second tap sends them again";
  backend.releaseStalled(kAnswers);
  expectTheHomeKeepsTheAnswers();
}

}  // namespace
}  // namespace qor::test
