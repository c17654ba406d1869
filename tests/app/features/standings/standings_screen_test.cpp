/*
 * Drives the standings screen with mouse clicks against a fake backend and a clock the tests move
 * by hand, then checks what the visible widgets show and which requests went out. The fixture
 * fills the backend with two divisions: d1 with eight teams, where the signed-in user owns t4 in
 * fourth place, and d2 with three. A test may first set one of the fixture's flags or queue a
 * fault, then opens the app, clicks a tab and looks widgets up by object name, again after
 * anything that rebuilds the page. The registry, caches and router are shared by the whole
 * process, so the fixture resets them around each test. Two tests open no window and work on the
 * history source and its cache directly.
 */
#include "app/features/standings/screens/standings_screen.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/standings/views/promotion_calculator.h"
#include "app/features/standings/services/standings_history_cache.h"
#include "app/features/standings/services/standings_memory.h"
#include "app/features/standings/views/standings_table_v2.h"
#include "app/features/standings/services/standings_v2_source.h"
#include "app/features/standings/views/jersey_leaderboard.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "app/features/standings/views/past_seasons_list.h"
#include "app/core/season_blocks/views/season_mvp_badge.h"
#include "lib/routing/router.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace qor {
// Declared by hand for SetUp to call. The namespace and parameter type must match the definition
// exactly, or the test program does not link.
void installStandingsFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// The standings screen end to end: the app's router showing "/standings" in
// the shell, the standings feature's registration, and the fake backend's
// standings procedure, home board and the stages and snapshot tables.
class StandingsScreenTest : public FakeBackendServiceTest {
 protected:
  // The order matters: the registry is emptied before the two features register, the caches are
  // emptied before anything can read them, and the backend's handlers are in place before the
  // sign-in. The teams table comes last because its owner_id is the user id that signIn returns.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installStandingsFeature(FeatureRegistry::instance());
    LeagueCache::instance().clear();
    StandingsHistoryCache::clear();
    StandingsMemory::instance().resetForTesting();
    appShellTab().setValue({});
    seed();
    const QString user = signIn();
    // This row makes the signed-in user the owner of t4. The past seasons list finds its team
    // through this table, which the failed owner lookup test relies on.
    backend.setTable(QStringLiteral("teams"),
                     QJsonArray{QJsonObject{{"id", "t4"}, {"owner_id", user}, {"dissolved_at", QJsonValue::Null}}});
  }
  // The window goes first, so that no live screen is left to react when the router, the caches and
  // the shell tab are reset under it.
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    LeagueCache::instance().clear();
    StandingsHistoryCache::clear();
    StandingsMemory::instance().resetForTesting();
    appShellTab().setValue({});
    FeatureRegistry::instance().clear();
    FakeBackendServiceTest::TearDown();
  }

  static QJsonObject teamRow(const QString& id, qint64 points, int position, const char* division) {
    return QJsonObject{{"team_id", id},
                       {"team_name", QString(QStringLiteral("Team ") + id)},
                       {"total_points", points},
                       {"position", position},
                       {"division_id", division}};
  }
  // Builds the answer of the standings procedure anew for each request, so a flag changed during a
  // test takes effect with the next load. In d1 team i has 100 - 6 * i points: t1 94, t2 88, t3
  // 82, t4 76, t5 70, down to t8 52. Any other division id gets the three teams u1 to u3 with 45,
  // 40 and 35.
  QJsonObject standingsOf(const QString& division) const {
    QJsonArray teams;
    QJsonArray yellow;
    if (division == u"d1") {
      for (int i = 1; i <= 8; ++i) teams.append(teamRow(QStringLiteral("t%1").arg(i), 100 - 6 * i, i, "d1"));
      if (t5Ahead) {  // t5 passes t4 on 80 points
        // Both rows are replaced together, so the positions stay 1 to 8 without a gap or a
        // duplicate. Only t5's points change, from 70 to 80; t4 keeps 76 and drops to fifth.
        teams[3] = teamRow(QStringLiteral("t5"), 80, 4, "d1");
        teams[4] = teamRow(QStringLiteral("t4"), 76, 5, "d1");
      }
      // The only jersey with a rider, and only in d1, so the KOM board can serve as the empty
      // case. 3725000 milliseconds are 3725 seconds, or 1 hour, 2 minutes and 5 seconds, which the
      // screen must show as 1:02:05.
      yellow.append(QJsonObject{{"rider_id", "r1"},
                                {"display_name", "Ana Lind"},
                                {"total_value", 3725000},
                                {"position", 1},
                                {"jersey", "yellow"}});
    } else {
      for (int i = 1; i <= 3; ++i) teams.append(teamRow(QStringLiteral("u%1").arg(i), 50 - 5 * i, i, "d2"));
    }
    // my_division_id stays d1 whichever division was asked for, while division_id echoes the
    // request. The difference between the two is what marks d2 as another team's division.
    QJsonObject answer{{"divisions", QJsonArray{QJsonObject{{"id", "d1"}, {"name", "Division 1"}, {"tier", 1}},
                                                QJsonObject{{"id", "d2"}, {"name", "Division 2"}, {"tier", 2}}}},
                       {"my_division_id", "d1"},
                       {"division_id", division},
                       {"teams", teams},
                       {"yellow", yellow},
                       {"team_count", teams.size()},
                       {"rider_count", 20}};
    // The season key is left out altogether rather than sent as null. The d1 answer still carries
    // it, so openApp, which waits for a season, works with the flag set.
    if (!(division == u"d2" && d2WithoutSeason))
      answer["season"] = QJsonObject{{"season_id", "season-1"},
                                     {"name", "Spring"},
                                     {"status", "active"},
                                     {"phase", "in_play"},
                                     {"start_date", "2026-03-01T00:00:00Z"},
                                     {"end_date", "2026-06-28T00:00:00Z"}};
    return answer;
  }
  virtual void seed() {
    // A request without p_division is answered as d1, the user's own division. The app's first
    // load relies on this, and standingsCallsFor tells the two kinds of request apart.
    backend.onRpc(QStringLiteral("fn_standings_latest"), [this](const QJsonObject& args, const FakeRequest&) {
      return FakeReply::json(standingsOf(args.value("p_division").toString(QStringLiteral("d1"))));
    });
    // Counts before it decides on failure, so failed asks show up in boardCalls too. With two
    // promotion spots the target is second place, and with two relegation spots among eight teams
    // the last safe place is sixth.
    backend.onRpc(QStringLiteral("fn_my_home_board"), [this](const QJsonObject&, const FakeRequest&) {
      ++boardCalls;
      if (boardFails) return FakeReply::restError(400, QStringLiteral("XX000"), QStringLiteral("board down"));
      return FakeReply::json(QJsonObject{{"team_id", "t4"},
                                         {"division", QJsonObject{{"division_id", "d1"},
                                                                  {"name", "Division 1"},
                                                                  {"promotion_spots", 2},
                                                                  {"relegation_spots", 2},
                                                                  {"teams", 8},
                                                                  {"up_name", "Elite"},
                                                                  {"down_name", "Division 2"}}}});
    });
    QJsonArray stages;
    // Five stages in the running season, of which the snapshots below cover three. That leaves the
    // two stages the hero line speaks of.
    for (int i = 1; i <= 5; ++i)
      stages.append(QJsonObject{{"id", QStringLiteral("s%1").arg(i)}, {"season_id", "season-1"}, {"stage_number", i}});
    stages.append(QJsonObject{
        {"id", "old1"}, {"season_id", "season-0"}, {"stage_number", 1}, {"cancelled_at", QJsonValue::Null}});
    backend.setTable(QStringLiteral("stages"), stages);
    // Three stages raced by the eight teams of d1, plus a snapshot of the
    // season before (same division) that must not count.
    QJsonArray snapshots;
    int n = 0;
    // After stage 2, t4 and t6 swap places, so t4 is sixth there and fourth after stage 3: a move
    // of 2. Points grow by thirds, and multiplying before dividing makes the last stage exact: t4
    // has 76 * 1 / 3 = 25, then 50, then 76, the same total as in the standings answer.
    for (int stage = 1; stage <= 3; ++stage)
      for (int i = 1; i <= 8; ++i)
        snapshots.append(QJsonObject{{"id", QStringLiteral("ts-%1").arg(++n, 4, 10, QChar(u'0'))},
                                     {"team_id", QStringLiteral("t%1").arg(i)},
                                     {"division_id", "d1"},
                                     {"after_stage_id", QStringLiteral("s%1").arg(stage)},
                                     // t4 climbs from 6th to 4th over the last stage
                                     {"position", stage == 2 && i == 4 ? 6 : (stage == 2 && i == 6 ? 4 : i)},
                                     {"total_points", (100 - 6 * i) * stage / 3}});
    // Its 900 points would stand out in any total, average or form that let the older season's
    // stage in.
    snapshots.append(QJsonObject{{"id", "ts-9999"},
                                 {"team_id", "t1"},
                                 {"division_id", "d1"},
                                 {"after_stage_id", "old1"},
                                 {"position", 1},
                                 {"total_points", 900}});
    backend.setTable(QStringLiteral("team_standings"), snapshots);
    // One finished and one running season, so the history list has one row to show and one to
    // leave out. The running season needs no dates here, since the season card takes them from the
    // standings answer.
    backend.setTable(QStringLiteral("seasons"),
                     QJsonArray{QJsonObject{{"id", "season-0"},
                                            {"name", "Autumn"},
                                            {"status", "completed"},
                                            {"start_date", "2025-09-01T00:00:00Z"},
                                            {"end_date", "2025-12-14T00:00:00Z"}},
                                QJsonObject{{"id", "season-1"}, {"name", "Spring"}, {"status", "active"}}});
  }

  // Returns once the screen has both a season and its history, because the history arrives after
  // the boards and the tables use it for form and movement. Flags that should shape the first load
  // must be set before this call; faults meant for a later request must be added after it.
  void openApp(int width) {
    useSignedInAppRouter(QStringLiteral("/standings"));
    window = showAppRouterWindow(QSize(width, 900));
    ASSERT_TRUE(waitFor([this] { return screen() && screen()->season() && screen()->v2().history; }));
    settle();
  }
  // Pumps events until the condition holds or the limit is reached, then evaluates it once more
  // for the result. The condition therefore runs many times and must not change anything.
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  // Handles pending events, moves the clock two seconds on and handles what that set off. Two
  // seconds outlast the table's slide and glow, so a test that measures an animation halfway must
  // not call this first.
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
    clock.advance(2s);
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  // Looks the screen up afresh on each call and skips hidden ones, because the window's tree can
  // hold more than the visible screen. Null before the window exists or while no standings screen
  // is visible, so wait conditions that can run that early check it first.
  StandingsScreen* screen() const {
    if (!window) return nullptr;
    for (StandingsScreen* s : window->findChildren<StandingsScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // Finds a widget by object name among those on show, and gives null when there is none. Tests
  // use that null to prove that something is absent from the page.
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }
  // Index 0 is the overview, 1 the jerseys, 2 the teams and 3 the history. The visible check is
  // needed because pills of the same name and index can exist hidden. ASSERT returns from the
  // function on failure, which is why this helper returns void.
  void clickTab(int index) {
    QWidget* pill = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>(QStringLiteral("shell-tab-pill")))
      if (w->isVisible() && w->property("index").toInt() == index) pill = w;
    ASSERT_NE(pill, nullptr) << index;
    QTest::mouseClick(pill, Qt::LeftButton);
    settle();
  }
  // Works only for TapTarget widgets, such as chips and jersey choices. Plain push buttons are
  // clicked directly with QTest::mouseClick, followed by settle where the test needs it.
  void tap(const QString& name) {
    auto* target = shown<TapTarget>(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton);
    settle();
  }
  // An empty string stands for a title that is not on show, so a comparison fails with a readable
  // message instead of a crash.
  QString cardTitle() const {
    auto* title = shown<QorTextLine>(QStringLiteral("standings-card-title"));
    return title ? title->text() : QString();
  }
  // Counts requests that name the division in their body. The default load names none, so it is
  // counted under an empty string and not under d1.
  int standingsCallsFor(const QString& division) const {
    int count = 0;
    for (const FakeRequest& r : rpcRequests(QStringLiteral("fn_standings_latest")))
      if (fakeParseJson(r.body).toObject().value("p_division").toString() == division) ++count;
    return count;
  }

  // Owned here so that a test can close the app early and open it again, as the test with two
  // widths does.
  std::unique_ptr<QWidget> window;
  bool d2WithoutSeason = false;
  bool t5Ahead = false;
  bool boardFails = false;
  int boardCalls = 0;
};

// Walks the four tabs once in a narrow and once in a wide window. The league cache is cleared in
// each round so the second one loads from the backend as well, and the end of the round resets the
// window, router and tab before openApp runs again.
TEST_F(StandingsScreenTest, FourTabsAtNarrowAndWide) {
  for (const int width : {600, 1280}) {
    SCOPED_TRACE(width);
    LeagueCache::instance().clear();
    openApp(width);
    const bool wide = width >= 1024;
    // Overview: the card, the season, the hero of the user's team, the chips.
    clickTab(0);
    EXPECT_EQ(cardTitle(), QStringLiteral("OVERVIEW"));
    EXPECT_EQ(shown<QorTextLine>(QStringLiteral("standings-card-subtitle"))->text(),
              QStringLiteral("Spring  \u00b7  Division 1"));
    EXPECT_NE(shown(QStringLiteral("division-d1")), nullptr);
    EXPECT_NE(shown(QStringLiteral("standings-season-card")), nullptr);
    // The running season's leading rider wears the leader badge.
    auto* leader = shown<SeasonMvpBadge>(QStringLiteral("standings-season-leader"));
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->heading(), QStringLiteral("SEASON LEADER"));
    auto* headline = shown<QLabel>(QStringLiteral("standings-hero-headline"));
    ASSERT_NE(headline, nullptr);
    // From the seed: t4 has 76 points and second place has 88, so the gap is 12; three of five
    // stages have snapshots, so 2 are left.
    EXPECT_EQ(headline->text(), QStringLiteral("You're 4th \u00b7 12 pts behind 2nd \u00b7 2 stages left"));
    // Jerseys: the GC board first, its race time as a clock.
    clickTab(1);
    EXPECT_NE(shown(QStringLiteral("standings-jersey-gc")), nullptr);
    auto* value = shown<JerseyStandingValue>(QStringLiteral("jersey-value"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), QStringLiteral("1:02:05"));
    // No KOM riders are in the answer, so this board shows its empty state. The choice goes back
    // to GC afterwards.
    tap(QStringLiteral("standings-jersey-choice-kom"));
    EXPECT_NE(shown(QStringLiteral("standings-leaderboard-empty")), nullptr);
    tap(QStringLiteral("standings-jersey-choice-gc"));
    // Teams: the zone table with form, average and gap where the width allows.
    clickTab(2);
    EXPECT_EQ(cardTitle(), QStringLiteral("TEAM STANDINGS"));
    auto* table = shown<StandingsTableV2>(QStringLiteral("standings-v2-table"));
    ASSERT_NE(table, nullptr);
    // The closed table lists six teams, and the promotion line is a row of its own after the two
    // promotion spots. The relegation line would come after sixth place, so it appears only once
    // all rows are open.
    EXPECT_EQ(table->rowKeys(),
              (QStringList{"standings-v2-row-t1", "standings-v2-row-t2", "zone-promotion", "standings-v2-row-t3",
                           "standings-v2-row-t4", "standings-v2-row-t5", "standings-v2-row-t6"}));
    const QStringList columns = table->columnTitles();
    // The average and gap columns depend on the width of the table itself and not of the window:
    // from 552 px on both are present, below that both are dropped. The form column stays at
    // either width, under a short or a long title.
    EXPECT_EQ(columns.contains(QStringLiteral("AVG")), table->width() >= 552) << table->width();
    EXPECT_EQ(columns.contains(QStringLiteral("TO 2ND")), table->width() >= 552);
    EXPECT_TRUE(columns.contains(QStringLiteral("FORM")) || columns.contains(QStringLiteral("FORM \u00b7 LAST 5")));
    EXPECT_EQ(table->cellText(QStringLiteral("t4"), QStringLiteral("MOVE")), QStringLiteral("2"));
    if (table->width() >= 552) {
      // 76 - 88 = -12, written with the typographic minus sign U+2212, so a plain hyphen would not
      // match.
      EXPECT_EQ(table->cellText(QStringLiteral("t4"), QStringLiteral("TO 2ND")), QStringLiteral("\u221212"));
    }
    auto* split = shown(QStringLiteral("standings-teams-split"));
    ASSERT_NE(split, nullptr);
    auto* how = shown(QStringLiteral("standings-how"));
    ASSERT_NE(how, nullptr);
    // Beside the table in an expanded content area (1024 px and wider), below it in narrower ones.
    EXPECT_EQ(how->mapTo(split, QPoint()).x() > 0, windowClass(split) == WindowClass::expanded);
    if (!wide) {
      EXPECT_GT(how->mapTo(split, QPoint()).y(), 0);
    }
    EXPECT_NE(shown(QStringLiteral("standings-compare")), nullptr);
    // "Show all" opens the rest, with the relegation line.
    QTest::mouseClick(shown<QPushButton>(QStringLiteral("standings-v2-show-all")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(table->rowKeys().contains(QStringLiteral("zone-relegation")));
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("standings-v2-show-all"))->text(), QStringLiteral("Show the top 6"));
    // History: the finished seasons, no chips.
    clickTab(3);
    EXPECT_EQ(cardTitle(), QStringLiteral("HISTORY"));
    EXPECT_EQ(shown(QStringLiteral("division-selector")), nullptr);
    // The list is built at once but filled by its own request, so its rows can be checked only
    // after isLoaded.
    ASSERT_TRUE(waitFor([this] {
      auto* list = shown<PastSeasonsList>(QStringLiteral("past-seasons-list"));
      return list && list->isLoaded();
    }));
    EXPECT_NE(shown(QStringLiteral("past-season-season-0")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("past-season-season-1")), nullptr);
    window.reset();
    setAppRouterForTesting(nullptr);
    appShellTab().setValue({});
  }
}

// The season card of the overview writes its dates as stored, day/month/year;
// the finished seasons of the history keep the app's one date form.
TEST_F(StandingsScreenTest, TheSeasonCardWritesStoredDatesAsDayMonthYear) {
  openApp(1280);
  clickTab(0);
  auto* card = shown(QStringLiteral("standings-season-card"));
  ASSERT_NE(card, nullptr);
  QStringList texts;
  for (auto* line : card->findChildren<QorTextLine*>()) texts << line->text();
  // The stored 2026-03-01 becomes 01/03/2026, day first, with an en dash between the dates. March
  // 1 is a useful case because swapping day and month would give a different valid date.
  EXPECT_TRUE(texts.contains(QStringLiteral("01/03/2026 \u2013 28/06/2026"))) << texts.join(u'|').toStdString();
  clickTab(3);
  ASSERT_TRUE(waitFor([this] {
    auto* list = shown<PastSeasonsList>(QStringLiteral("past-seasons-list"));
    return list && list->isLoaded();
  }));
  const auto* list = shown<PastSeasonsList>(QStringLiteral("past-seasons-list"));
  ASSERT_FALSE(list->seasons().isEmpty());
  EXPECT_EQ(list->seasons().first().dateRange(), QStringLiteral("Sep 1, 2025 \u2013 Dec 14, 2025"));
}

// Follows the cache through a switch to d2 and back by counting requests, since the visible page
// alone cannot show whether an answer came from the cache.
TEST_F(StandingsScreenTest, ChipsSwitchDivisionsAndTheOwnDivisionSharesTheDefaultEntry) {
  openApp(1280);
  clickTab(2);
  EXPECT_EQ(standingsCallsFor(QStringLiteral("d1")), 0);  // the default division is asked without one
  tap(QStringLiteral("division-d1"));                     // the selected chip starts nothing
  // Counts every standings request, with or without a division. The count by division alone would
  // miss a reload of the default one.
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_standings_latest")).size(), 1);
  tap(QStringLiteral("division-d2"));
  // Both parts are needed: the chosen division and the end of loading are separate states, and the
  // teams belong to d2 only when both hold.
  ASSERT_TRUE(waitFor([this] { return screen()->divisionId() == u"d2" && !screen()->boardsLoading(); }));
  settle();
  EXPECT_EQ(standingsCallsFor(QStringLiteral("d2")), 1);
  EXPECT_EQ(screen()->teams().size(), 3);
  // Another division: no zones, no hero, no highlighted team.
  auto* table = shown<StandingsTableV2>(QStringLiteral("standings-v2-table"));
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->rowKeys().contains(QStringLiteral("zone-promotion")));
  EXPECT_EQ(shown(QStringLiteral("standings-hero-headline")), nullptr);
  EXPECT_EQ(shown<QorTextLine>(QStringLiteral("standings-card-subtitle"))->text(),
            QStringLiteral("Spring  \u00b7  Division 2"));
  // Back to the own division: its cached copy, asked without a division.
  tap(QStringLiteral("division-d1"));
  EXPECT_EQ(screen()->divisionId(), QStringLiteral("d1"));
  // There is no wait before this check beyond the settling in tap, because a cached division must
  // be on show without a loading phase.
  EXPECT_FALSE(screen()->boardsLoading());
  EXPECT_EQ(standingsCallsFor(QStringLiteral("d1")), 0);
}

// The desktop's pull-to-refresh: a quiet load past the cache that keeps the
// chosen division, on every tab, the History tab too.
TEST_F(StandingsScreenTest, RefreshReloadsPastTheCacheQuietlyAndKeepsTheDivision) {
  openApp(1280);
  tap(QStringLiteral("division-d2"));
  ASSERT_TRUE(waitFor([this] { return screen()->divisionId() == u"d2" && !screen()->boardsLoading(); }));
  settle();
  // The overview and the history stand for a tab that shows the chosen division and one that does
  // not. The count is taken anew per tab, as each refresh must add exactly one d2 request.
  for (const int tab : {0, 3}) {
    SCOPED_TRACE(tab);
    clickTab(tab);
    const int before = standingsCallsFor(QStringLiteral("d2"));
    auto* refresh = shown<QorRefreshButton>(QStringLiteral("standings-refresh"));
    ASSERT_NE(refresh, nullptr);
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return standingsCallsFor(QStringLiteral("d2")) == before + 1 && !screen()->isLoading(); }));
    settle();
    EXPECT_EQ(screen()->divisionId(), QStringLiteral("d2"));
    EXPECT_FALSE(screen()->boardsLoading()) << "quiet: the boards stay while it runs";
    EXPECT_FALSE(screen()->hasError());
  }
}

// Changes one choice on each of three tabs, forces a rebuild and checks that all survived. The
// backend's data stays the same, so anything lost would be lost by the rebuild itself.
TEST_F(StandingsScreenTest, AQuietReloadKeepsTheJerseyShowAllAndThePastSeasons) {
  openApp(1280);
  clickTab(1);
  tap(QStringLiteral("standings-jersey-choice-points"));
  // Switches the points board away from its season view, which is the state that showSeason must
  // still report as false after the rebuild.
  tap(QStringLiteral("standings-filter-toggle"));
  clickTab(2);
  QTest::mouseClick(shown<QPushButton>(QStringLiteral("standings-v2-show-all")), Qt::LeftButton);
  clickTab(3);
  ASSERT_TRUE(waitFor([this] {
    auto* list = shown<PastSeasonsList>(QStringLiteral("past-seasons-list"));
    return list && list->isLoaded();
  }));
  // New boards arrive while shown: the page is built again.
  LeagueCache::instance().changes().notify();
  settle();
  // Looked up again because the rebuild replaces the page's widgets, and a pointer from before may
  // no longer be valid.
  auto* list = shown<PastSeasonsList>(QStringLiteral("past-seasons-list"));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isLoaded());  // at once, not an empty list until the next answer
  EXPECT_NE(shown(QStringLiteral("past-season-season-0")), nullptr);
  clickTab(1);
  auto* body = shown<LeaderboardBody>(QStringLiteral("standings-jersey-points"));
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->showSeason());
  clickTab(2);
  EXPECT_TRUE(shown<StandingsTableV2>(QStringLiteral("standings-v2-table"))->showsAll());
}

TEST_F(StandingsScreenTest, AQuietReloadOpensTheNewBoardsWhereTheReaderWas) {
  openApp(1280);
  // At 420 px high the eight open rows do not fit, which gives the tab something to scroll.
  window->resize(1280, 420);
  clickTab(2);
  QTest::mouseClick(shown<QPushButton>(QStringLiteral("standings-v2-show-all")), Qt::LeftButton);
  settle();
  auto* area = shown<QScrollArea>(QStringLiteral("standings-tab-scroll"));
  ASSERT_NE(area, nullptr);
  // With more than 100 px of range the halfway point is at least 50, so a page that wrongly opened
  // at its top cannot pass by chance.
  ASSERT_GT(area->verticalScrollBar()->maximum(), 100) << "the table overflows a short window";
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
  const int place = area->verticalScrollBar()->value();
  LeagueCache::instance().changes().notify();  // new boards: the page is built again
  settle();
  auto* again = shown<QScrollArea>(QStringLiteral("standings-tab-scroll"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->verticalScrollBar()->value(), place);
  // Another tab opens at its top.
  clickTab(0);
  auto* overview = shown<QScrollArea>(QStringLiteral("standings-tab-scroll"));
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(overview->verticalScrollBar()->value(), 0);
}

// Compares the state before and after t5 overtakes t4, with the clock placed at exact points of
// the animation. It waits with waitFor and not settle until the glow has been measured, because
// settle would move the clock past the end.
TEST_F(StandingsScreenTest, NewBoardsWhileShownSlideGlowAndCountOnInTheTableBuiltForThem) {
  openApp(1280);
  clickTab(2);
  auto* before = shown<StandingsTableV2>(QStringLiteral("standings-v2-table"));
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->glowT(), 0.0);
  // t5 (70 points, fifth) passes t4 on 80 points; the screen reloads quietly and builds a new table.
  t5Ahead = true;
  // Makes the visible screen load again by itself; the flag set just before gives that load the
  // new order.
  LeagueCache::instance().invalidateStandings();
  // The size is checked first so that index 3 is in range, and index 3 is fourth place, where t5
  // must now stand.
  ASSERT_TRUE(waitFor([this] { return screen()->teams().size() == 8 && screen()->teams()[3].teamId == u"t5"; }));
  // A QPointer turns null when the widget is destroyed, which can happen here if the history's
  // answer rebuilds the table. The old table's pointer is only compared with it and not used
  // again.
  QPointer<StandingsTableV2> table = shown<StandingsTableV2>(QStringLiteral("standings-v2-table"));
  ASSERT_NE(table, nullptr);
  EXPECT_NE(table.data(), before);
  // The motion belongs to the screen's view state and not to a table, which lets a table built
  // halfway through carry on from the same start.
  const StandingsTableMotion& motion = *screen()->viewState().teamsMotion;
  ASSERT_TRUE(motion.glowStart.has_value());
  // Started from where the table before painted the rows: t5 fourth's top was fifth's.
  EXPECT_EQ(motion.tops.value("t5").from, 36 + 52 * 4 + 32);
  EXPECT_EQ(motion.tops.value("t5").to, 36 + 52 * 3 + 32);
  EXPECT_EQ(motion.points.value("t5").from, 70);
  EXPECT_EQ(table->pointsChange(QStringLiteral("t5")), 10);
  ASSERT_LT(clock.monotonic(), *motion.glowStart + 600ms);
  // Lands exactly 1200 ms after the start, however much time the wait above used. The check before
  // it makes sure that less than 600 ms had passed, so the clock moves forwards. At this point the
  // row has arrived and the count has ended, but the glow is still full.
  clock.advance(*motion.glowStart + 1200ms - clock.monotonic());
  // The history read for the new boards may have built the table again meanwhile: it goes on.
  table = shown<StandingsTableV2>(QStringLiteral("standings-v2-table"));
  ASSERT_NE(table, nullptr);
  EXPECT_NEAR(table->glowT(), 1.0, 1e-9);
  EXPECT_EQ(*table->rowTop(QStringLiteral("t5")), 36 + 52 * 3 + 32);
  EXPECT_EQ(table->shownPoints(QStringLiteral("t5")), QStringLiteral("80"));
  settle();
  // The two seconds of settle bring the clock to 3200 ms after the start, when the glow is gone.
  EXPECT_EQ(shown<StandingsTableV2>(QStringLiteral("standings-v2-table"))->glowT(), 0.0);
}

// The first load shows d1 with a season, so the test proves that the old season and table are
// cleared away and do not linger under the answer for d2.
TEST_F(StandingsScreenTest, ASwitchAnsweredWithoutASeasonShowsNoSeason) {
  d2WithoutSeason = true;
  openApp(1280);
  clickTab(2);
  tap(QStringLiteral("division-d2"));
  ASSERT_TRUE(waitFor([this] { return !screen()->boardsLoading(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("standings-no-season")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("standings-v2-table")), nullptr);
  // History still lists the finished seasons.
  clickTab(3);
  EXPECT_NE(shown(QStringLiteral("past-seasons-list")), nullptr);
}

TEST_F(StandingsScreenTest, AFailedSwitchShowsRetryWhichReturnsToTheDefaultDivision) {
  openApp(1280);
  clickTab(2);
  // Added after the app has loaded and valid for one request, so it hits the switch to d2 and is
  // used up by the time of the retry.
  backend.addFault({.kind = FakeFault::Kind::Error,
                    .pathPrefix = QStringLiteral("/rest/v1/rpc/fn_standings_latest"),
                    .times = 1,
                    .status = 400,
                    .body = R"({"code":"XX000","message":"down"})"});
  tap(QStringLiteral("division-d2"));
  ASSERT_TRUE(waitFor([this] { return screen()->hasError(); }));
  settle();
  auto* retry = shown<QPushButton>(QStringLiteral("standings-retry"));
  ASSERT_NE(retry, nullptr);
  EXPECT_TRUE(shown<QorTextLine>(QStringLiteral("standings-error-text"))
                  ->text()
                  .startsWith(QStringLiteral("Could not load the standings. ")));
  QTest::mouseClick(retry, Qt::LeftButton);
  ASSERT_TRUE(waitFor([this] { return screen() && !screen()->hasError() && !screen()->isLoading(); }));
  settle();
  // The retry loads the default division again and not the one that failed.
  EXPECT_EQ(screen()->divisionId(), QStringLiteral("d1"));
  EXPECT_NE(shown(QStringLiteral("standings-v2-table")), nullptr);
}

TEST_F(StandingsScreenTest, TheHomeBoardIsAskedForOnceAndAFailedOneIsNotAskedAgain) {
  boardFails = true;
  openApp(1280);
  // The board's one ask (its reader may try the call again inside it).
  const int asked = boardCalls;
  EXPECT_GE(asked, 1);
  EXPECT_FALSE(screen()->v2().myTeamId);
  // The board would now answer with t4, so another ask would show twice: in the count of calls and
  // in myTeamId being set.
  boardFails = false;
  LeagueCache::instance().clear();
  const qsizetype reads = rpcRequests(QStringLiteral("fn_standings_latest")).size();
  screen()->reload({.force = true, .silent = true});
  ASSERT_TRUE(waitFor([&] {
    // A new request must have gone out before the idle checks count. Without this part the
    // condition could hold at once, before the reload had begun.
    return rpcRequests(QStringLiteral("fn_standings_latest")).size() > reads && !screen()->isLoading() &&
           !screen()->boardsLoading();
  }));
  settle();
  EXPECT_EQ(boardCalls, asked);  // the new set of boards asks for no home board
  EXPECT_FALSE(screen()->v2().myTeamId);
}

TEST_F(StandingsScreenTest, TheCalculatorOpensFromTheHeroAndSteps) {
  // Opened sections are remembered for the whole process and SetUp does not reset them, so this
  // test does, as it expects both sections closed.
  DisclosureMemory::instance().resetForTesting();
  openApp(1280);
  clickTab(2);
  auto* button = shown<QPushButton>(QStringLiteral("standings-calculator"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("What do we need to go up?"));
  QTest::mouseClick(button, Qt::LeftButton);
  settle();
  auto* calc = shown<PromotionCalculator>(QStringLiteral("promotion-calculator"));
  ASSERT_NE(calc, nullptr);
  // Its text keeps 16 px off the sheet's edges.
  for (const char* key : {"calc-answer", "calc-verdict", "calc-facts"}) {
    auto* text = calc->findChild<QWidget*>(QString::fromLatin1(key));
    ASSERT_NE(text, nullptr) << key;
    EXPECT_GE(text->mapTo(calc, QPoint(0, 0)).x(), 16) << key;
    EXPECT_LE(text->mapTo(calc, QPoint(text->width(), 0)).x(), calc->width() - 16) << key;
  }
  // Read from the calculator and not fixed in the test. On the rule it states, that the others
  // keep their average, second place goes from 88 after three stages to about 146.7 after five, so
  // t4 needs about 70.7 more, a little over 35 a stage.
  const qint64 start = calc->perStage();
  ASSERT_TRUE(calc->needed().has_value());
  EXPECT_EQ(start, *calc->needed());
  EXPECT_LE(calc->place(), 2);
  tap(QStringLiteral("calc-plus"));
  EXPECT_EQ(calc->perStage(), start + 1);
  tap(QStringLiteral("calc-minus"));
  // Two steps down undo the step up and go one below the start, which proves that the start is the
  // smallest score that reaches the top two.
  tap(QStringLiteral("calc-minus"));
  EXPECT_EQ(calc->perStage(), start - 1);
  EXPECT_GT(calc->place(), 2);  // one under the needed points falls short

  // The ranges and the method fold, closed at first; an opened one is remembered.
  auto* ranges = shown<QorCollapsibleSection>(QStringLiteral("calc-ranges-section"));
  auto* how = shown<QorCollapsibleSection>(QStringLiteral("calc-how-section"));
  ASSERT_TRUE(ranges && how);
  EXPECT_EQ(ranges->options().title, QStringLiteral("Points a stage \u2192 where you finish"));
  // The score now stands at start - 1, yet the subtitle names start: it gives the points needed
  // and does not follow the stepper.
  EXPECT_EQ(ranges->options().subtitle, QString::number(start) + QStringLiteral(" or more a stage \u2192 promoted"));
  EXPECT_EQ(how->options().title, QStringLiteral("How this is worked out"));
  EXPECT_EQ(how->options().subtitle, QStringLiteral("If every other team keeps its season average"));
  EXPECT_FALSE(ranges->isOpen());
  EXPECT_FALSE(how->isOpen());
  EXPECT_FALSE(shown(QStringLiteral("calc-ranges")));
  QTest::mouseClick(ranges->header(), Qt::LeftButton, {}, ranges->header()->rect().center());
  settle();
  EXPECT_TRUE(ranges->isOpen());
  // Looks the labels up on each call, since stepping the score can replace them. It uses the
  // result of findChild unchecked, so the section must be open first, as the ASSERT before its
  // first use makes sure.
  const auto lines = [calc] {
    return calc->findChild<QWidget*>(QStringLiteral("calc-ranges"))->findChildren<QLabel*>().size();
  };
  ASSERT_TRUE(shown(QStringLiteral("calc-ranges")));
  EXPECT_EQ(lines(), calc->listedRanges().size());
  tap(QStringLiteral("calc-plus"));  // the open lines follow the score
  settle();
  EXPECT_EQ(lines(), calc->listedRanges().size());
  EXPECT_EQ(prefs.getBool(QStringLiteral("qor_disclosure_open:standings-calc-ranges")), true);
  // The second section was never opened, so nothing may be stored for it: a choice is saved when
  // the user makes it, not when the section is built.
  EXPECT_FALSE(prefs.contains(QStringLiteral("qor_disclosure_open:standings-calc-how")));
}

// The history read pages past the server's row cap and keeps only the season's stages.
TEST_F(StandingsScreenTest, HistoryReadsEveryPageAndOnlyTheSeasonsStages) {
  QJsonArray snapshots;
  for (int i = 0; i < 1400; ++i)
    snapshots.append(QJsonObject{{"id", QStringLiteral("x-%1").arg(i, 5, 10, QChar(u'0'))},
                                 {"team_id", QStringLiteral("old-%1").arg(i)},
                                 {"division_id", "d1"},
                                 {"after_stage_id", "old1"},
                                 {"total_points", 5}});
  // The season's only snapshot sorts after the first page.
  snapshots.append(QJsonObject{{"id", "z-last"},
                               {"team_id", "t1"},
                               {"division_id", "d1"},
                               {"after_stage_id", "s1"},
                               {"position", 1},
                               {"total_points", 12}});
  backend.setTable(QStringLiteral("team_standings"), snapshots);
  const StandingsHistory history =
      await(SupabaseStandingsV2Source().history(QStringLiteral("d1"), QStringLiteral("season-1")));
  EXPECT_EQ(history.teams.size(), 1);
  ASSERT_NE(history.team(QStringLiteral("t1")), nullptr);
  EXPECT_EQ(history.team(QStringLiteral("t1"))->total(), 12);
  EXPECT_EQ(history.stageCount, 5);
  // One of the five stages has a snapshot, which leaves four.
  EXPECT_EQ(history.stagesLeft(), 4);
  // 1401 rows take two requests. A reader that stopped after the first page would find no team at
  // all.
  EXPECT_EQ(tableRequests(QStringLiteral("team_standings")).size(), 2);
}

// A source that counts and can fail its history reads.
class CountingSource : public StandingsV2Source {
 public:
  QCoro::Task<std::optional<HomeBoardModel>> board() override { co_return std::nullopt; }
  QCoro::Task<StandingsHistory> history(QString, QString) override {
    // Counted before the failure, so a failed read is included in the totals the test expects. The
    // exception leaves through the coroutine and is thrown again where the caller awaits it.
    ++reads;
    if (fail) throw std::runtime_error("history down");
    co_return StandingsHistory::empty();
  }
  int reads = 0;
  bool fail = false;
};

// Reads so far can be followed by key: a:1 costs one read and its repeat none, a:2 costs one for
// the failure and one for the second try, which makes three.
TEST_F(StandingsScreenTest, TheHistoryCacheSharesReadsForgetsFailuresAndEmptiesPastSixteenKeys) {
  CountingSource source;
  StandingsV2Source::setInstanceForTesting(&source);
  await(StandingsHistoryCache::get("d1", "s", "a:1"));
  await(StandingsHistoryCache::get("d1", "s", "a:1"));
  EXPECT_EQ(source.reads, 1);
  source.fail = true;
  EXPECT_THROW(await(StandingsHistoryCache::get("d1", "s", "a:2")), std::runtime_error);
  source.fail = false;
  await(StandingsHistoryCache::get("d1", "s", "a:2"));  // the failure was not kept
  EXPECT_EQ(source.reads, 3);
  // Two keys are stored already, so fifteen more make 17. The limit is checked before a new key
  // goes in: at 16 entries the seventeenth is still added, and at 17 the whole cache is emptied
  // and holds only the newcomer.
  for (int i = 0; i < 15; ++i) await(StandingsHistoryCache::get("d1", "s", QStringLiteral("k%1").arg(i)));
  EXPECT_EQ(StandingsHistoryCache::size(), 17);
  await(StandingsHistoryCache::get("d1", "s", "new"));
  EXPECT_EQ(StandingsHistoryCache::size(), 1);
  // Sign-out: a new read for the next user.
  StandingsHistoryCache::clear();
  await(StandingsHistoryCache::get("d1", "s", "new"));
  // Three reads up to the failure, fifteen for the loop, and two for the key "new", before and
  // after the clearing: 20 in all.
  EXPECT_EQ(source.reads, 3 + 15 + 2);
  // The source lives on this function's stack, so it must be unhooked before the function ends.
  // The checks above are EXPECT and not ASSERT, so a failed one still gets here.
  StandingsV2Source::setInstanceForTesting(nullptr);
}

TEST_F(StandingsScreenTest, FailedPastSeasonsShowTheErrorWithRetry) {
  openApp(1280);
  // Queued before the history tab is opened, so that the list's first read of the seasons meets
  // it. The retry then gets the normal answer.
  backend.addFault({.kind = FakeFault::Kind::Error,
                    .pathPrefix = QStringLiteral("/rest/v1/seasons"),
                    .times = 1,
                    .status = 400,
                    .body = R"({"code":"XX000","message":"down"})"});
  clickTab(3);
  // isLoaded means that the read has ended, also with an error, so the checks below are needed to
  // tell a failure from an empty list.
  ASSERT_TRUE(waitFor([this] {
    auto* list = shown<PastSeasonsList>(QStringLiteral("past-seasons-list"));
    return list && list->isLoaded();
  }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("past-seasons-empty")), nullptr);
  auto* error = shown(QStringLiteral("past-seasons-error"));
  ASSERT_NE(error, nullptr);
  auto* retry = error->findChild<QPushButton*>();
  ASSERT_NE(retry, nullptr);
  QTest::mouseClick(retry, Qt::LeftButton);
  ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("past-season-season-0")) != nullptr; }));
}

// A failed owner lookup is a failure: falling back to the roster team would
// open another team's reports for an owner who rides elsewhere.
TEST_F(StandingsScreenTest, AFailedOwnerLookupIsAnErrorNotTheRosterTeam) {
  openApp(1280);
  // The seasons themselves can still be read here; only the lookup of the user's own team fails,
  // and that alone must turn the list into an error.
  backend.addFault({.kind = FakeFault::Kind::Error,
                    .pathPrefix = QStringLiteral("/rest/v1/teams"),
                    .times = 1,
                    .status = 400,
                    .body = R"({"code":"XX000","message":"down"})"});
  clickTab(3);
  ASSERT_TRUE(waitFor([this] {
    auto* list = shown<PastSeasonsList>(QStringLiteral("past-seasons-list"));
    return list && list->isLoaded();
  }));
  settle();
  EXPECT_NE(shown(QStringLiteral("past-seasons-error")), nullptr);
  QTest::mouseClick(shown(QStringLiteral("past-seasons-error"))->findChild<QPushButton*>(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([this] {
    auto* list = shown<PastSeasonsList>(QStringLiteral("past-seasons-list"));
    // t4 is the team that SetUp gave to the signed-in user, so the id proves that the retry
    // repeated the owner lookup and not only the list of seasons.
    return list && list->isLoaded() && list->teamId() == u"t4";
  }));
}

}  // namespace
}  // namespace qor::test
