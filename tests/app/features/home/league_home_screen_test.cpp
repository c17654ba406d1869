/*
 * Runs the league home page behind the app's own router and checks the visible widgets, the
 * screen's state and the routes its buttons lead to. The fixture fills a fake backend with a small
 * season, signs in and publishes the season's progress; a test then opens a window, waits until
 * the loads are over and advances a test clock past the animations. Answers are read when a
 * request arrives, so a test can change, fail or stall them between loads. The league cache, the
 * progress notifier, the feature registry and the router outlive a test, so setup and teardown
 * reset them. A derived fixture swaps the hand-made rows for the demo league and compares pages
 * with the backend's tables.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/season_progress_loader.h"
#include "app/core/routing/app_router.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/account/account_install.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/features/home/screens/league_home_screen.h"
#include "app/features/home/views/league_countdown_hero.h"
#include "app/features/home/views/league_home_grid.h"
#include "app/features/broadcast/broadcast_api.h"
#include "app/features/home/views/rl_section.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/home/views/tv_table_view.h"
#include "app/features/standings/services/standings_history_cache.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"
#include "tests/support/harness/qt_printers.h"
#include "tests/app/features/view_window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace qor {
// Declared by hand, so name, namespace and parameter must match the features' own definitions or
// the test does not link.
void installHomeFeature(FeatureRegistry& registry);
void installStandingsFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// The league home end to end: a signed-in user, the app's router showing
// "/league" in the shell, the home feature's registration, and the fake
// backend's standings, board, stages and results behind the app's HTTP stack.
class LeagueHomeTest : public FakeBackendServiceTest {
 protected:
  // The registry, the cache and the progress notifier are shared by the whole process, so they are
  // emptied before anything reads them. The features are registered before a test builds a router.
  // seed() comes last and is virtual: a derived fixture's version runs here with all of this
  // already in place.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installHomeFeature(FeatureRegistry::instance());
    LeagueCache::instance().clear();
    seasonProgressNotifier().setValue(SeasonProgress::empty());
    seed();
  }
  // The window goes first, so no widget is left alive to react when the router, the cache and the
  // progress change beneath it. The base fixture, set up first, is torn down last.
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    LeagueCache::instance().clear();
    seasonProgressNotifier().setValue(SeasonProgress::empty());
    FeatureRegistry::instance().clear();
    FakeBackendServiceTest::TearDown();
  }

  // Points fall by ten a place: team 1 gets 200 - 10 = 190, the figure the table test expects in
  // its first row, and team 6 gets 140.
  static QJsonObject teamRow(int i, const char* division) {
    return QJsonObject{{"team_id", QStringLiteral("t%1").arg(i)},
                       {"team_name", QStringLiteral("Team %1").arg(i)},
                       {"total_points", 200 - 10 * i},
                       {"position", i},
                       {"division_id", division}};
  }
  // Division d2 shifts its team numbers by 10, so three teams become t11 to t13 and no id is
  // shared with d1. The division list and the yellow jersey leader are the same for both.
  static QJsonObject standingsOf(const char* division, int teams) {
    QJsonArray rows;
    for (int i = 1; i <= teams; ++i) rows.append(teamRow(i + (division == QStringLiteral("d2") ? 10 : 0), division));
    // teamRow uses the shifted number as the position too, which would start d2 at 11th place. The
    // positions are written again from 1, while ids and points keep the shift.
    if (QString::fromLatin1(division) == u"d2")
      for (int i = 0; i < rows.size(); ++i) {
        // toObject() returns a copy, so the changed row has to be stored back into the array.
        QJsonObject row = rows[i].toObject();
        row["position"] = i + 1;
        rows[i] = row;
      }
    return QJsonObject{
        {"season", QJsonObject{{"season_id", "season-1"}, {"name", "Spring"}, {"status", "active"}, {"phase", "in_play"}}},
        {"divisions", QJsonArray{QJsonObject{{"id", "d1"}, {"name", "Division 1"}, {"tier", 1}},
                                 QJsonObject{{"id", "d2"}, {"name", "Division 2"}, {"tier", 2}}}},
        {"division_id", division},
        {"teams", rows},
        {"yellow", QJsonArray{QJsonObject{{"rider_id", "r1"}, {"display_name", "Ana Lind"}, {"total_value", 90}, {"position", 1}}}},
    };
  }
  // The home board of team t2. Its division rules name two relegation spots but a team count of 0,
  // which makes the table count the teams from the standings rows. The next stage takes its id
  // from nextId at the moment of the call, and without withNext the key is left out altogether.
  QJsonObject board(const QString& teamName = QStringLiteral("Team 2"), bool withNext = true) const {
    QJsonObject b{{"team_id", "t2"},
                  {"team_name", teamName},
                  {"staff", true},
                  {"watchlist", QJsonObject{{"count", 2},
                                            {"riders", QJsonArray{QJsonObject{{"rider_id", "w1"}, {"name", "Tove Berg"},
                                                                              {"value", 800}, {"is_free_agent", true}}}}}},
                  {"division", QJsonObject{{"division_id", "d1"}, {"promotion_spots", 0}, {"relegation_spots", 2},
                                           {"teams", 0}, {"down_name", "Division 2"}}}};
    if (withNext)
      b["next_stage"] = QJsonObject{{"stage_id", nextId}, {"stage_number", 4}, {"name", "Alpe"}};
    return b;
  }
  // Sets up answers whose parts agree with each other: three stages raced, stage 4 next, t2 second
  // in d1. The two procedures are answered by handlers that run on request, the tables are fixed
  // rows a test can replace.
  virtual void seed() {
    // A request for d2 gets three teams; any other division, or none, gets the six of d1.
    backend.onRpc(QStringLiteral("fn_standings_latest"), [this](const QJsonObject& args, const FakeRequest&) {
      ++standingsCalls;
      return FakeReply::json(args.value("p_division").toString() == u"d2" ? standingsOf("d2", 3) : standingsOf("d1", 6));
    });
    // Reads the member when the request comes in, so assigning boardAnswer changes what the next
    // load receives.
    backend.onRpc(QStringLiteral("fn_my_home_board"), [this](const QJsonObject&, const FakeRequest&) {
      return FakeReply::json(boardAnswer);
    });
    // Counted from the test clock and not from the real date, so stages 4 and 5 lie ahead of the
    // clock the test runs on.
    const QString future = clock.nowDateTime().addDays(2).toString(Qt::ISODate);
    backend.setTable(QStringLiteral("stages"),
                     // Stages 1 and 2 too: the standings after stage 2 are the ones stage 3 is measured against.
                     QJsonArray{QJsonObject{{"id", "s1"}, {"season_id", "season-1"}, {"stage_number", 1}, {"name", "Start"},
                                            {"race_date", "2025-12-23T19:05:00Z"}},
                                QJsonObject{{"id", "s2"}, {"season_id", "season-1"}, {"stage_number", 2}, {"name", "Forest"},
                                            {"race_date", "2025-12-30T19:05:00Z"}},
                                QJsonObject{{"id", "s3"}, {"season_id", "season-1"}, {"stage_number", 3}, {"name", "Dunes"},
                                            {"race_date", "2026-01-06T19:05:00Z"}},
                                QJsonObject{{"id", "s4"}, {"season_id", "season-1"}, {"stage_number", 4}, {"name", "Alpe"},
                                            {"race_date", future}, {"world", "Watopia"}, {"distance_km", 42}},
                                QJsonObject{{"id", "s5"}, {"season_id", "season-1"}, {"stage_number", 5}, {"name", "Coast"},
                                            {"race_date", future}}});
    // The results read the season's line-up size beside the stages.
    backend.setTable(QStringLiteral("seasons"), QJsonArray{QJsonObject{{"id", "season-1"}}});
    // Names are kept here and in the teams table. The result rows hold ids, and the joins set up
    // below connect the two.
    backend.setTable(QStringLiteral("riders"), QJsonArray{QJsonObject{{"id", "r1"}, {"display_name", "Ana Lind"}},
                                                          QJsonObject{{"id", "r2"}, {"display_name", "Bo Berg"}},
                                                          QJsonObject{{"id", "r3"}, {"display_name", "Cy Moss"}}});
    backend.setTable(QStringLiteral("teams"), QJsonArray{QJsonObject{{"id", "t1"}, {"name", "Team 1"}},
                                                         QJsonObject{{"id", "t2"}, {"name", "Team 2"}},
                                                         QJsonObject{{"id", "t3"}, {"name", "Team 3"}}});
    // Place 1 gives 39 points and 1801 seconds, place 3 gives 37 points and 1803 seconds, so
    // points and times agree with the order of the places.
    auto result = [](int place, const char* rider, const char* team) {
      return QJsonObject{{"id", QStringLiteral("res-%1").arg(place)}, {"stage_id", "s3"}, {"division_id", "d1"},
                         {"rider_id", rider}, {"team_id", team}, {"position", place}, {"points", 40 - place},
                         {"time_seconds", 1800 + place}};
    };
    backend.setTable(QStringLiteral("stage_results"),
                     QJsonArray{result(1, "r1", "t1"), result(2, "r2", "t2"), result(3, "r3", "t3")});
    backend.setTable(QStringLiteral("jersey_standings"),
                     QJsonArray{QJsonObject{{"id", "j1"}, {"jersey", "yellow"}, {"rider_id", "r1"}, {"division_id", "d1"},
                                            {"after_stage_id", "s3"}, {"position", 1}}});
    // Two snapshots make a movement: t2 is 4th after stage 2 and 2nd after stage 3, so it climbed
    // two places, while t1 stays 1st.
    auto standing = [](const char* team, int number, const char* stage, int place) {
      return QJsonObject{{"id", QStringLiteral("%1-%2").arg(team).arg(number)}, {"team_id", team}, {"season_id", "season-1"},
                         {"division_id", "d1"}, {"stage_number", number}, {"after_stage_id", stage}, {"position", place},
                         {"team_name", QString::fromLatin1(team)}, {"total_points", 100}};
    };
    backend.setTable(QStringLiteral("team_standings"),
                     QJsonArray{standing("t1", 2, "s2", 1), standing("t2", 2, "s2", 4), standing("t1", 3, "s3", 1),
                                standing("t2", 3, "s3", 2)});
    // Tells the fake REST side which column links a result to its rider, so a read that embeds
    // riders finds the row whose id equals rider_id. The two joins after it do the same for the
    // teams and for the jersey leaders.
    backend.rest().joinEmbed(QStringLiteral("stage_results"), QStringLiteral("riders"), QStringLiteral("rider_id"),
                             QStringLiteral("id"), false);
    backend.rest().joinEmbed(QStringLiteral("stage_results"), QStringLiteral("teams"), QStringLiteral("team_id"),
                             QStringLiteral("id"), false);
    backend.rest().joinEmbed(QStringLiteral("jersey_standings"), QStringLiteral("riders"), QStringLiteral("rider_id"),
                             QStringLiteral("id"), false);
    // Signing in comes after the tables and handlers, so whatever it sets off already finds its
    // data.
    signIn();
    // Three of five stages raced, which makes s3 the last result and leaves s4 and s5 to come, as
    // in the stages table.
    seasonProgressNotifier().setValue(progress(5, 3));
  }
  // Builds a season in play whose stage ids run from s1 to the total, raced or not. The first five
  // match the seeded stages; a larger total adds ids that have no row.
  static SeasonProgress progress(int total, int completed) {
    SeasonProgress p;
    p.title = QStringLiteral("Spring");
    p.totalStages = total;
    p.completedCount = completed;
    p.isEmpty = false;
    p.phase = LeagueSeasonPhase::inPlay;
    for (int i = 1; i <= total; ++i) p.stageIds << QStringLiteral("s%1").arg(i);
    return p;
  }

  // Opens the page at the given width and returns when it is at rest. A test that makes the first
  // load fail passes withData as false, since waiting for standings that never arrive would run
  // into the time limit. A failed ASSERT in here leaves openApp, not the test that called it.
  void openApp(int width, bool withData = true) {
    useSignedInAppRouter(QStringLiteral("/league"));
    window = showAppRouterWindow(QSize(width, 900));
    if (withData) {
      ASSERT_TRUE(waitFor([this] { return screen() && screen()->board() && screen()->standings() && idle(); }));
    } else {
      ASSERT_TRUE(waitFor([this] { return screen() && !screen()->loadingFirst() && idle(); }));
    }
    settle();
  }
  // True when neither a load of the screen nor a read of single stages is under way. Both are
  // asked because a board can name a stage that then needs a read of its own. Without a visible
  // screen it is false.
  bool idle() const { return screen() && !screen()->isLoading() && screen()->stagesInFlight() == 0; }
  // Keeps the event loop running until the condition holds or the limit is reached, then asks once
  // more, so a timeout returns false. The condition runs many times and should change nothing.
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  // The first round of events lets queued rebuilds run and start their animations, the clock then
  // jumps past them, and the second round delivers what that jump set off. With the jump first,
  // animations started afterwards would still be running.
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
    clock.advance(2s);  // entrances and count-ups end
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  // Takes the visible instance, as the window may hold a league screen that is hidden. Null means
  // that no window is open or that another page is in front, and idle() relies on that.
  LeagueHomeScreen* screen() const {
    if (!window) return nullptr;
    for (LeagueHomeScreen* s : window->findChildren<LeagueHomeScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // Finds the first visible widget of that name and type anywhere in the window. A hidden widget
  // counts as missing, so a null result covers both cases. The window must be open, and the
  // pointer is good until the widget is rebuilt or the window closes.
  template <class W = QWidget>
  W* shown(const QString& name) const {
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  // The height of the column's entries above the grid that show something.
  int shownAbove() const {
    // Hidden entries add nothing, and the name prefix keeps the grid, a child of the same column,
    // out of the sum. The column itself has to be visible.
    int sum = 0;
    for (QWidget* w : shown(QStringLiteral("league-home-column"))->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->objectName().startsWith(QStringLiteral("league-home-entry-")) && w->isVisible()) sum += w->height();
    return sum;
  }
  // Empty when no title is visible, so a comparison fails with a readable text instead of a null
  // pointer.
  QString titleText() const {
    auto* title = shown<QLabel>(QStringLiteral("league-countdown-title"));
    return title ? title->text() : QString();
  }
  // The reload is not forced, so the cache is emptied first: an entry left in it could answer in
  // place of the backend whose replies the test has just changed.
  void reloadAll() {
    LeagueCache::instance().clear();
    screen()->reload(QorScreen::LoadOptions{.force = false, .silent = true});
  }

  // Owns the whole widget tree. Resetting it destroys the screen and leaves pointers taken from
  // shown() dangling.
  std::unique_ptr<QWidget> window;
  // Takes effect through board(): boardAnswer holds a finished object, so a test that changes this
  // id has to build the answer again.
  QString nextId = QStringLiteral("s4");
  // Initialised by calling board(), which reads nextId, so it has to stay declared after it.
  QJsonObject boardAnswer = board();
  int standingsCalls = 0;
};

// Opens the page at three widths within one test. The cache is emptied at the start of a pass, and
// window and router are dropped at its end, so that a width does not inherit the loads of the one
// before.
TEST_F(LeagueHomeTest, HeroesTableAndCardsAtEveryWidth) {
  // The middle case is the telling one: a window of 900 leaves the grid less than 900 after
  // gutters and scroll bar, so it still gets the narrow layout.
  const struct {
    int width;
    bool wide;
  } widths[] = {{600, false}, {900, false}, {1280, true}};
  for (const auto& w : widths) {
    SCOPED_TRACE(w.width);
    LeagueCache::instance().clear();
    openApp(w.width);
    auto* grid = shown<LeagueHomeGrid>(QStringLiteral("league-home-grid"));
    ASSERT_NE(grid, nullptr);
    // The switch goes by the grid's own width (the window less gutters and the bar).
    EXPECT_EQ(grid->wide(), w.wide) << grid->width();
    EXPECT_EQ(grid->wide(), LeagueHomeGrid::wideFor(grid->width()));
    EXPECT_EQ(titleText(), QStringLiteral("Next: Stage 4 · Alpe"));
    EXPECT_NE(shown(QStringLiteral("league-countdown")), nullptr);
    auto* pips = shown<StagePips>(QStringLiteral("league-stage-pips"));
    ASSERT_NE(pips, nullptr);
    EXPECT_EQ(pips->text(), QStringLiteral("Stage 3 of 5 raced"));
    auto* podium = shown<broadcast::BroadcastPodium>(QStringLiteral("league-podium-s3"));
    ASSERT_NE(podium, nullptr);
    EXPECT_EQ(podium->kicker(), QStringLiteral("Last result · Division 1"));
    EXPECT_EQ(podium->title(), QStringLiteral("Stage 3 · Dunes"));
    // The stage win's medal is the honours area's trophy, awarded by the league.
    ASSERT_TRUE(podium->trophy().has_value());
    const Trophy& trophy = *podium->trophy();
    EXPECT_EQ(trophy.id, QStringLiteral("stage-s3"));
    EXPECT_EQ(trophy.title, QStringLiteral("Stage 3 win"));
    EXPECT_EQ(trophy.placement, 1);
    EXPECT_EQ(trophy.trophyCategory(), TrophyCategory::league);
    EXPECT_EQ(trophy.trophyForm(), TrophyForm::medal);
    EXPECT_EQ(trophy.metal(), TrophyMetal::gold);
    EXPECT_EQ(trophy.awardKey, QStringLiteral("league:stage:s3"));
    EXPECT_TRUE(trophy.names.isEmpty());
    ASSERT_EQ(podium->places().size(), 3);
    EXPECT_EQ(podium->places()[0].name, QStringLiteral("Ana Lind"));
    EXPECT_EQ(podium->places()[1].team.name, QStringLiteral("Team 2"));
    // openApp has already advanced 2 s while settling; 2.5 s more make 4.5 s, just past the
    // ceremony's length.
    clock.advance(2500ms);  // the ceremony runs 4.4 s, longer than the entrances
    EXPECT_FALSE(podium->isRunning());
    // A hall too narrow for the wide layout takes the compact one, the headline below it.
    EXPECT_EQ(podium->layoutGeometry().compact, podium->width() < 600);
    // The TV table: the first five, relegation counted from the rows (the rules name no team count).
    auto* table = shown<TvTableView>(QStringLiteral("league-tv-table"));
    ASSERT_NE(table, nullptr);
    // Six teams are sent and five are shown. The sixth still counts for the zones: with two of six
    // going down, places 5 and 6 are marked, and 5 is the last visible row.
    ASSERT_EQ(table->rows().size(), 5);
    EXPECT_EQ(table->rowKey(0), QStringLiteral("league-row-1"));
    EXPECT_EQ(table->rows()[0].zone, std::nullopt);  // no division above is named
    EXPECT_EQ(table->rows()[4].zone, QorColors::error());  // 5th of 6 with 2 relegated
    // The second row is t2, the team the board names as the user's.
    EXPECT_TRUE(table->rows()[1].mine);
    EXPECT_EQ(table->rows()[1].move, 2);  // 4th after stage 2, 2nd after stage 3
    EXPECT_EQ(table->shownPoints(0), 190);
    EXPECT_NE(shown(QStringLiteral("league-home-market-section")), nullptr);
    // Nothing hidden takes space: the grid sits on the column's top padding,
    // under only the entries that show something.
    EXPECT_EQ(grid->y(), 16 + shownAbove());
    // Same order as in TearDown: the widgets go before the router they were shown by.
    window.reset();
    setAppRouterForTesting(nullptr);
  }
}

// A grid of its own, filled with blank widgets, pins the switch to the exact pixel: 899 is narrow,
// 900 is wide. The page is opened afterwards to look at the scroll bar policy.
TEST_F(LeagueHomeTest, TheWideSwitchIsAt900AndTheBarNeverMovesIt) {
  LeagueHomeGrid grid([](bool) { return new QWidget; });
  grid.resize(899, 100);
  grid.show();
  pumpEvents();
  EXPECT_FALSE(grid.wide());
  grid.resize(900, 100);
  pumpEvents();
  EXPECT_TRUE(grid.wide());
  openApp(1280);
  auto* area = window->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  // A bar that is permanently there takes the same width whether or not the content overflows. If
  // it came and went, a change in content height would alter the grid's width and could push it
  // across 900.
  EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// The tab is chosen by hand and must survive the grid being built anew, while the table must not
// play its entrance a second time.
TEST_F(LeagueHomeTest, ARebuildKeepsTheChosenTabAndShowsTheTableAtRest) {
  openApp(1280);
  auto* stories = shown<QorTabbedCard>(QStringLiteral("league-stories-card"));
  ASSERT_NE(stories, nullptr);
  stories->select(1);
  // Six stages instead of the seeded five, as an equal value might not count as a change.
  seasonProgressNotifier().setValue(progress(6, 3));  // a new progress rebuilds the grid
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  // Events are pumped here without settle(), whose 2 s jump could finish a replayed entrance and
  // so hide it from the check below.
  pumpEvents();
  // Looked up again because the first pointer may belong to the grid that was replaced.
  stories = shown<QorTabbedCard>(QStringLiteral("league-stories-card"));
  ASSERT_NE(stories, nullptr);
  EXPECT_EQ(stories->selectedIndex(), 1);
  auto* table = shown<TvTableView>(QStringLiteral("league-tv-table"));
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->isPlaying());  // its entrance played once, on the first build
}

// Uses a podium outside the page, without riders or trophy, so the layout depends on the size
// alone. The two widths lie on either side of 600, and the height is asked for at the same width,
// as it depends on the layout chosen.
TEST_F(LeagueHomeTest, ANarrowPodiumStacksItsHeadlineAndCardsUnderTheHall) {
  broadcast::BroadcastPodium narrow(QStringLiteral("Last result"), QStringLiteral("Stage 3"), {}, {}, std::nullopt);
  narrow.resize(500, narrow.heightForWidth(500));
  EXPECT_TRUE(narrow.layoutGeometry().compact);
  EXPECT_LE(broadcast::BroadcastPodium::sceneRect(narrow.size()).height(), 300);
  narrow.resize(700, narrow.heightForWidth(700));
  EXPECT_FALSE(narrow.layoutGeometry().compact);
}

// Without a watchlist the market section has nothing to show. The column's height must then be its
// two paddings of 16, the visible entries and the grid; a gap left by the hidden section would
// make it taller.
TEST_F(LeagueHomeTest, AHiddenMarketSectionTakesNoSpace) {
  boardAnswer.remove(QStringLiteral("watchlist"));
  openApp(1280);
  EXPECT_EQ(shown(QStringLiteral("league-home-market")), nullptr);
  auto* column = shown(QStringLiteral("league-home-column"));
  auto* grid = shown(QStringLiteral("league-home-grid"));
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->height(), 16 + shownAbove() + grid->height() + 16);
}

// Both procedures fail after a good first load. The cache is emptied too, so what stays visible is
// what the screen itself held on to. No error panel or retry may replace it, and the state remains
// content.
TEST_F(LeagueHomeTest, AFailedReloadKeepsTheShownData) {
  openApp(1280);
  ASSERT_NE(shown(QStringLiteral("league-tv-table")), nullptr);
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_standings_latest"), 500);
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_my_home_board"), 500);
  reloadAll();
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  settle();
  backend.clearFaults();
  EXPECT_FALSE(screen()->standingsFailed());
  EXPECT_FALSE(screen()->boardFailed());
  EXPECT_NE(shown(QStringLiteral("league-tv-table")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("league-standings-error")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("league-next-stage-retry")), nullptr);
  EXPECT_EQ(titleText(), QStringLiteral("Next: Stage 4 · Alpe"));
  EXPECT_EQ(screen()->state(), QorScreen::State::content);
}

// A save marks the settings as not loaded until they are read again. The transfer window line has
// to stay visible in that gap instead of vanishing as if the window were closed.
TEST_F(LeagueHomeTest, TheTransferWindowLineOutlivesASettingsSave) {
  LeagueSettingsService& settings = LeagueSettingsService::instance();
  // The service is a singleton that the fixture does not reset, so it is cleared before the test
  // and again at its end.
  settings.resetForTesting();
  backend.setTable(QStringLiteral("league_settings"),
                   QJsonArray{QJsonObject{{"id", "default"}, {"transfer_window_open", true}}});
  backend.setRpcResult(QStringLiteral("fn_league_transfer_window_open"), true);
  await(settings.load());
  openApp(1280);
  EXPECT_NE(shown(QStringLiteral("league-countdown-window")), nullptr);
  await(settings.saveAll(false, 5000));
  // Guards the test itself: if the save left the settings loaded, the check below would pass
  // without touching the case it is meant for.
  ASSERT_FALSE(settings.settings().value().loaded);  // the save asks for a fresh read later
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("league-countdown-window")), nullptr);
  settings.resetForTesting();
}

TEST_F(LeagueHomeTest, AFirstFailureOffersRetryThatLoadsAgain) {
  // The final 1 limits the fault to one call. The first load fails, and the retry gets the normal
  // answer without the fault being cleared.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_standings_latest"), 500, {}, 1);
  // Passing false waits for the end of the first load, since the standings will not be there.
  openApp(1280, false);
  EXPECT_TRUE(screen()->standingsFailed());
  ASSERT_NE(shown(QStringLiteral("league-standings-error")), nullptr);
  auto* retry = shown<QPushButton>(QStringLiteral("league-standings-retry"));
  ASSERT_NE(retry, nullptr);
  retry->click();
  ASSERT_TRUE(waitFor([&] { return idle() && shown(QStringLiteral("league-tv-table")) != nullptr; }));
  EXPECT_FALSE(screen()->standingsFailed());
}

// Two loads overlap and the earlier one is answered last. Its late board must not overwrite the
// newer one.
TEST_F(LeagueHomeTest, AnOlderLoadsAnswerIsDropped) {
  openApp(1280);
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_my_home_board"), 1);
  reloadAll();  // the older load waits on its stalled board
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  boardAnswer = board(QStringLiteral("Newer"));
  // One reply was stalled and the older load has used it up, so this load's board comes straight
  // back.
  reloadAll();
  ASSERT_TRUE(waitFor([&] { return screen()->board() && screen()->board()->teamName == QStringLiteral("Newer"); }));
  // Changed again before the release, so the late reply cannot carry the name Newer, whether it is
  // built on arrival or on release.
  boardAnswer = board(QStringLiteral("Older"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  settle();
  EXPECT_EQ(screen()->board()->teamName, QStringLiteral("Newer"));
}

// The same race one step further on, in the read of a single stage: the board names s4b, whose
// read hangs, and then s5, whose read finishes first.
TEST_F(LeagueHomeTest, AnOlderStageReadIsDroppedForTheNewerOne) {
  openApp(1280);
  // The board moves the next stage to 5 while the read of a first move to 4… hangs.
  nextId = QStringLiteral("s4b");
  backend.setTable(QStringLiteral("stages"), QJsonArray{QJsonObject{{"id", "s3"}, {"season_id", "season-1"}, {"stage_number", 3}},
                                                         QJsonObject{{"id", "s4b"}, {"stage_number", 4}, {"name", "Old"}},
                                                         QJsonObject{{"id", "s5"}, {"stage_number", 5}, {"name", "Coast"}}});
  boardAnswer = board();
  // Stalls one read of the stages. The wait for a stalled call below proves that the new id really
  // made the screen read.
  backend.stallReplies(QStringLiteral("/rest/v1/stages"), 1);
  reloadAll();
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // The id is changed while the first read still hangs, so two reads for different stages are open
  // at the same time.
  nextId = QStringLiteral("s5");
  boardAnswer = board();
  reloadAll();
  ASSERT_TRUE(waitFor([&] { return screen()->nextStage() && screen()->nextStage()->id == QStringLiteral("s5"); }));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  settle();
  EXPECT_EQ(screen()->nextStage()->id, QStringLiteral("s5"));
  EXPECT_EQ(titleText(), QStringLiteral("Next: Stage 5 · Coast"));
}

// The end of a season arrives in two steps, the board without a next stage and then the finished
// progress. After the first step just the board's own field is checked; the screen's next stage
// has to be gone once both agree. With five of five raced, the last stage becomes s5.
TEST_F(LeagueHomeTest, AfterTheSeasonsLastStageNoNextStageIsShown) {
  openApp(1280);
  ASSERT_EQ(titleText(), QStringLiteral("Next: Stage 4 · Alpe"));
  boardAnswer = board(QStringLiteral("Team 2"), false);
  reloadAll();
  ASSERT_TRUE(waitFor([&] { return idle() && !screen()->board()->nextStage; }));
  SeasonProgress done = progress(5, 5);
  done.phase = LeagueSeasonPhase::completed;
  seasonProgressNotifier().setValue(done);
  ASSERT_TRUE(waitFor([&] { return idle() && !screen()->nextStage(); }));
  settle();
  EXPECT_EQ(titleText(), QStringLiteral("Spring is complete"));
  EXPECT_EQ(shown(QStringLiteral("league-next-stage-open")), nullptr);
  EXPECT_EQ(screen()->lastStage()->id, QStringLiteral("s5"));
}

TEST_F(LeagueHomeTest, TheStagePageAndFullTableOpenTheirRoutes) {
  openApp(1280);
  auto* open = shown(QStringLiteral("league-next-stage-open"));
  ASSERT_NE(open, nullptr);
  // The name belongs to a wrapper, and the button that takes the click sits inside it.
  open->findChild<QPushButton*>()->click();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/stage/s4"));
  appRouter().go(QStringLiteral("/league"));
  // The link cannot be found while the stage page is in front, so the test waits until the home is
  // visible again.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("league-standings-see-all")) != nullptr; }));
  shown(QStringLiteral("league-standings-see-all"))->findChild<QPushButton*>()->click();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/standings"));
}

// An id with a space and a slash must stay one path segment: "s 4/x" becomes "s%204%2Fx". Left as
// it is, the slash would split the route into a further segment.
TEST_F(LeagueHomeTest, IdsInRoutesAreEncoded) {
  nextId = QStringLiteral("s 4/x");
  backend.setTable(QStringLiteral("stages"), QJsonArray{QJsonObject{{"id", "s 4/x"}, {"stage_number", 4}, {"name", "Alpe"}}});
  boardAnswer = board();
  openApp(1280);
  auto* open = shown(QStringLiteral("league-next-stage-open"));
  ASSERT_NE(open, nullptr);
  open->findChild<QPushButton*>()->click();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/stage/s%204%2Fx"));
}

// The watchlist route is built from the board's team id and encoded as well: "t 2/x" becomes
// "t%202%2Fx".
TEST_F(LeagueHomeTest, TheMarketWatchOpensTheTeamsWatchlist) {
  boardAnswer["team_id"] = QStringLiteral("t 2/x");
  openApp(1280);
  auto* section = shown<RlSection>(QStringLiteral("league-home-market-section"));
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->section()->isOpen(), false);
  // The section starts closed, and shown() skips hidden widgets, so it has to be opened before its
  // button can be found.
  section->section()->toggle();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("league-market-watch-see-all")) != nullptr; }));
  auto* seeAll = shown<QPushButton>(QStringLiteral("league-market-watch-see-all"));
  // The number is the board's count of 2, not the length of the rider list, which holds one rider.
  EXPECT_EQ(seeAll->text(), QStringLiteral("See all (2)"));
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("league-market-watch-see-all")), seeAll);
  seeAll->click();
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/my-team/watchlist/t%202%2Fx"));
}

// The demo league (tools/run) holds what the league home reads.
class LeagueHomeDemoTest : public LeagueHomeTest {
 protected:
  // Replaces the hand-made seed entirely, so boardAnswer and nextId have no effect in these tests.
  // The sign-in goes through the client's own password call, and the progress is read from the
  // backend instead of being set. Warnings from the seed count as failures, so a faulty demo row
  // shows up here and not as a puzzling page.
  void seed() override {
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
    run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"),
                                                            QStringLiteral("demo-league")));
    run(SeasonProgressLoader::instance().refresh());
  }
};

TEST_F(LeagueHomeDemoTest, TheManagerSeesTheLeagueHome) {
  // The progress comes from the refresh in seed(); if it were empty, the expectations below would
  // fail without pointing to the cause.
  ASSERT_FALSE(seasonProgressNotifier().value().isEmpty);
  openApp(1280);
  // openApp waits for board and standings but not for the last stage's results, so they are
  // awaited separately.
  ASSERT_TRUE(waitFor([&] { return idle() && screen()->lastResults().has_value(); }));
  settle();
  EXPECT_TRUE(titleText().startsWith(QStringLiteral("Next: Stage 4"))) << titleText().toStdString();
  ASSERT_NE(screen()->lastStage(), std::nullopt);
  EXPECT_EQ(screen()->lastStage()->stageNumber, 3);
  EXPECT_NE(window->findChild<broadcast::BroadcastPodium*>(QStringLiteral("league-podium-40000000-0000-4000-8000-000000000003")), nullptr);
  auto* table = shown<TvTableView>(QStringLiteral("league-tv-table"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rows().size(), 4);
  EXPECT_EQ(table->rows()[3].zone, QorColors::error());  // one relegated toward Pro Tour
  ASSERT_TRUE(screen()->neighbourStandings().has_value());
  EXPECT_FALSE(screen()->lastResults()->jerseys.isEmpty());
  EXPECT_NE(shown(QStringLiteral("league-home-market-section")), nullptr);
  EXPECT_NE(shown(QStringLiteral("league-stories")), nullptr);
}

// The last stage's podium names its riders on one line of each plate at
// every width the home is seen at, whole or cut with an ellipsis, plates
// never running under each other; its jersey leaders' cards name their
// jersey whole.
TEST_F(LeagueHomeDemoTest, ThePodiumPlatesNameTheirRidersOnOneLineApart) {
  const QString key = QStringLiteral("league-podium-40000000-0000-4000-8000-000000000003");
  for (int width : {600, 900, 1400}) {
    SCOPED_TRACE(width);
    openApp(width);
    ASSERT_TRUE(waitFor([&] { return idle() && screen()->lastResults().has_value(); }));
    settle();
    auto* podium = window->findChild<broadcast::BroadcastPodium*>(key);
    ASSERT_NE(podium, nullptr);
    ASSERT_EQ(podium->places().size(), 3);
    for (int place = 1; place <= 3; ++place) {
      const QString name = podium->places()[place - 1].name;
      const QString written = podium->plateName(place);
      // Strips the ellipsis of a shortened name and compares the rest. For a rider "Ana Lind", the
      // plate "ANA L…" leaves "ANA L", which must be the start of the name; a plate without an
      // ellipsis must be the whole name. Case is ignored, as plates may be written in capitals.
      const QString kept = written.endsWith(QChar(0x2026)) ? written.chopped(1) : written;
      // Any name starts with an empty text, so a plate holding nothing but an ellipsis would pass
      // the next check without this one.
      EXPECT_FALSE(kept.isEmpty());
      EXPECT_TRUE(written == kept ? kept.compare(name, Qt::CaseInsensitive) == 0
                                  : name.startsWith(kept, Qt::CaseInsensitive))
          << written.toStdString() << " for " << name.toStdString();
    }
    // The three pairs cover each combination of plates, so neighbours and the two outer ones are
    // checked alike.
    for (const auto& [a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}})
      EXPECT_FALSE(podium->plateRect(a).intersects(podium->plateRect(b))) << a << " and " << b;
    // The jersey leaders' cards under it: "MOUNTAINS JERSEY" whole too.
    ASSERT_EQ(podium->jerseys().size(), 3);
    for (int i = 0; i < 3; ++i) {
      const QString label = podium->jerseys()[i].label.toUpper() + QStringLiteral(" JERSEY");
      EXPECT_EQ(podium->cardLabel(i), label);
      // toAlignedRect() rounds outwards to whole pixels, so a card that sticks out by a fraction
      // of a pixel fails.
      EXPECT_TRUE(podium->rect().contains(podium->cardRect(i).toAlignedRect())) << label.toStdString();
    }
    grabToPng(podium, QStringLiteral("league_home_podium_%1").arg(width));
    window.reset();
  }
}

// Every page names one leader a jersey, the one the jersey standings hold
// after the last raced stage in the manager's division: the podium's jersey
// cards, the stories, the Jerseys tab and the standings page's boards.
TEST_F(LeagueHomeDemoTest, EveryPageNamesTheJerseyStandingsLeaders) {
  // The expected leaders are worked out from the backend's tables rather than written down, so the
  // pages are measured against the very rows they read.
  const QString stage3 = QStringLiteral("40000000-0000-4000-8000-000000000003");
  const QString pro = QStringLiteral("20000000-0000-4000-8000-000000000001");
  QHash<QString, QString> names;
  for (const QJsonValue& v : backend.table(QStringLiteral("riders")))
    names.insert(v.toObject().value("id").toString(), v.toObject().value("display_name").toString());
  QMap<QString, QString> leaderId;  // jersey -> rider
  for (const QJsonValue& v : backend.table(QStringLiteral("jersey_standings"))) {
    const QJsonObject row = v.toObject();
    // A jersey has rows for several stages, divisions and places; these three conditions leave the
    // leader after stage 3 in the manager's division.
    if (row.value("after_stage_id").toString() == stage3 && row.value("division_id").toString() == pro &&
        row.value("position").toInt() == 1)
      leaderId.insert(row.value("jersey").toString(), row.value("rider_id").toString());
  }
  const QStringList jerseys{QStringLiteral("yellow"), QStringLiteral("green"), QStringLiteral("red")};
  // A missing jersey would turn into an empty name, and an empty name is also what the tab check
  // below records for a missing column. Without this count the two could match.
  ASSERT_EQ(leaderId.size(), 3);
  QStringList leaders;
  // This order of yellow, green and red is the one the lists below are compared in.
  for (const QString& jersey : jerseys) leaders << names.value(leaderId.value(jersey));

  openApp(1400);
  ASSERT_TRUE(waitFor([&] { return idle() && screen()->lastResults().has_value(); }));
  settle();
  auto* podium = window->findChild<broadcast::BroadcastPodium*>(QStringLiteral("league-podium-") + stage3);
  ASSERT_NE(podium, nullptr);
  QStringList cards;
  for (const broadcast::PodiumJersey& j : podium->jerseys()) cards << j.name;
  EXPECT_EQ(cards, leaders) << "the podium's jersey cards";

  QStringList stories;
  // Going contest by contest puts the stories into the jerseys' order, wherever they stand on the
  // page. Cutting off the ending leaves the name: "Ana Lind leads the GC" becomes "Ana Lind". A
  // missing or doubled story changes the list's length and fails the comparison.
  for (const char* contest : {" leads the GC", " leads the points", " leads the mountains"})
    for (QLabel* text : window->findChildren<QLabel*>(QStringLiteral("league-story-text")))
      if (text->text().endsWith(QLatin1String(contest))) stories << text->text().chopped(int(qstrlen(contest)));
  EXPECT_EQ(stories, leaders) << "the stories";

  QStringList tab;
  for (const QString& jersey : jerseys) {
    // Searches hidden widgets as well, because the Jerseys tab has not been selected here.
    auto* column = window->findChild<QWidget*>(QStringLiteral("league-jersey-") + jersey);
    auto* name = column ? column->findChild<QLabel*>(QStringLiteral("league-jersey-name")) : nullptr;
    tab << (name ? name->text() : QString());
  }
  EXPECT_EQ(tab, leaders) << "the Jerseys tab";

  // The standings page's jersey boards, each led by the same rider.
  window.reset();
  setAppRouterForTesting(nullptr);
  // SetUp registers the account and home features but not this one, so it is added before the
  // router for its page is built.
  installStandingsFeature(FeatureRegistry::instance());
  appShellTab().setValue({QStringLiteral("/standings"), 0});
  useSignedInAppRouter(QStringLiteral("/standings"));
  window = showAppRouterWindow(QSize(1400, 900));
  const QStringList boards{QStringLiteral("standings-overview-gc"), QStringLiteral("standings-overview-sprint"),
                           QStringLiteral("standings-overview-kom")};
  // Reads a rider from a row's object name, which is the board's name, "-rider-" and the id. The
  // offset 7 is the length of "-rider-". The result is empty while the board is hidden or has no
  // rows, which is what the wait below polls for.
  const auto firstRider = [&](const QString& board) {
    QWidget* card = shown(board);
    if (!card) return QString();
    for (QWidget* w : card->findChildren<QWidget*>())
      if (w->objectName().startsWith(board + QStringLiteral("-rider-")))
        return names.value(w->objectName().mid(board.size() + 7));
    return QString();
  };
  ASSERT_TRUE(waitFor([&] { return !firstRider(boards.last()).isEmpty(); }));
  QStringList page;
  for (const QString& board : boards) page << firstRider(board);
  EXPECT_EQ(page, leaders) << "the standings page";
  window.reset();
  setAppRouterForTesting(nullptr);
  // The shell tab and the standings history are shared state that TearDown leaves alone, so this
  // test puts them back itself.
  appShellTab().setValue({});
  StandingsHistoryCache::clear();
}

// The Jerseys tab writes each leader's value as his contest is counted: the
// yellow jersey's general classification as a race time, the way every GC
// time of the app reads, the points and mountains jerseys as points.
TEST_F(LeagueHomeDemoTest, TheJerseysTabWritesTheYellowAsATimeAndThePointsAsPoints) {
  const struct {
    const char* jersey;
    const char* value;
  } cases[] = {{"yellow", "2:00:00"}, {"green", "40 pts"}, {"red", "20 pts"}};
  for (int width : {600, 1400}) {
    SCOPED_TRACE(width);
    openApp(width);
    ASSERT_TRUE(waitFor([&] { return idle() && screen()->lastResults().has_value(); }));
    auto* stories = shown<QorTabbedCard>(QStringLiteral("league-stories-card"));
    ASSERT_NE(stories, nullptr);
    // Tab 1 holds the jerseys. It has to be selected, as the columns are looked up among visible
    // widgets and their cells are checked for visibility.
    stories->select(1);
    settle();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.jersey);
      auto* column = shown(QStringLiteral("league-jersey-") + QLatin1String(c.jersey));
      ASSERT_NE(column, nullptr);
      // What the column writes under the name: its labels and its value cell.
      QStringList texts;
      for (QLabel* l : column->findChildren<QLabel*>()) texts << l->text();
      const QList<JerseyStandingValue*> cells = column->findChildren<JerseyStandingValue*>();
      for (JerseyStandingValue* cell : cells) texts << cell->text();
      // One column must hold exactly one value cell, and first() below needs the list not to be
      // empty. On failure the collected texts show what the column did write.
      ASSERT_EQ(cells.size(), 1) << texts.join(u" | ").toStdString();
      EXPECT_EQ(cells.first()->text(), QLatin1String(c.value));
      EXPECT_TRUE(cells.first()->isVisible());
      EXPECT_FALSE(cells.first()->showsIncomplete());
    }
    window.reset();
    setAppRouterForTesting(nullptr);
  }
}

// The league home as it is seen: the podium, the Stories and the Jerseys tabs
// at each width the home is used at, in both palettes, to look at.
TEST_F(LeagueHomeDemoTest, TheHomeIsDrawnAtEveryWidthInBothPalettes) {
  // The active palette is shared by the process, so the one in use is remembered and put back
  // after the last picture.
  const bool wasDark = QorColors::isDark();
  for (int width : {600, 900, 1400}) {
    openApp(width);
    ASSERT_TRUE(waitFor([&] { return idle() && screen()->lastResults().has_value(); }));
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      // Activating swaps the colours and the notification tells the listening widgets to take them
      // up, so it has to come second. Settling then lets the redraw finish before a picture is
      // taken.
      QorColors::activate(*palette);
      qorThemeChanges().notify();
      settle();
      const QString tail = QStringLiteral("_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light");
      // The callback lets the grab settle the page again if it needs to while taking the picture.
      // The pictures are saved for people to look at and are not compared with anything here.
      grabAsShownToPng(window.get(), QStringLiteral("league_home") + tail, [this] { settle(); });
      if (auto* podium = shown(QStringLiteral("league-podium")))
        grabAsShownToPng(podium, QStringLiteral("league_home_podium") + tail, [this] { settle(); });
      for (int tab : {0, 1}) {
        // Fetched anew for each tab and palette, so a card rebuilt after the theme change is not
        // reached through an old pointer.
        auto* stories = shown<QorTabbedCard>(QStringLiteral("league-stories-card"));
        ASSERT_NE(stories, nullptr);
        stories->select(tab);
        settle();
        clock.advance(1s);  // the tab's cross-fade and the jerseys' pop-ins end
        settle();
        grabAsShownToPng(stories, QString::fromLatin1(tab == 0 ? "league_home_stories" : "league_home_jerseys") + tail,
                         [this] { settle(); });
      }
    }
    window.reset();
    setAppRouterForTesting(nullptr);
  }
  // Goes by the remembered flag, and notifies again so that listeners also follow the change back.
  QorColors::activate(wasDark ? QorPalette::dark() : QorPalette::light());
  qorThemeChanges().notify();
}

}  // namespace
}  // namespace qor::test
