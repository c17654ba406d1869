/*
 * Checks the Hall of Fame at three depths: the rules that sort seasons into pre-launch, awarded
 * and running, the calls that gather a season's final standings, and the screen that shows both.
 * The rule tests build seasons in memory. The others sign in to the fake backend, with either the
 * demo league or replies made by standings(). The screen reads the seasons first and a chosen
 * season's finals after that, so its tests wait for the two separately.
 */
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/load_error_view.h"
#include "app/features/hall_of_fame/models/hof_records.h"
#include "app/features/hall_of_fame/screens/hall_of_fame_screen.h"
#include "app/features/hall_of_fame/services/hall_of_fame_api.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/demo_page_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {
namespace {

// Builds a season with only what the rules read. Without a start date the season stays undated,
// which is a case of its own below.
HofSeason season(const char* id, const char* name, SeasonStatus status, std::optional<QDate> start = std::nullopt) {
  HofSeason s;
  s.id = QString::fromLatin1(id);
  s.name = QString::fromLatin1(name);
  s.status = status;
  if (start) s.startDate = QDateTime(*start, QTime(0, 0), Qt::UTC);
  return s;
}

// A QSet has no fixed order, so the ids are sorted before they are compared; expected lists must
// be written in sorted order too.
QStringList sorted(const QSet<QString>& ids) {
  QStringList out(ids.begin(), ids.end());
  out.sort();
  return out;
}

// A first season is known by its name, with or without the space and in either case, and every
// season dated before the latest first season is pre-launch along with it. In the second case
// Spring starts on 1 February, before "season1" on 1 April, so it is pulled in. Without a date
// there is no such limit, and Winter 2024 stays out in the last case.
TEST(HofPreLaunch, FirstSeasonsAndEverythingBeforeTheLastOfThem) {
  using S = SeasonStatus;
  struct Case {
    const char* name;
    QList<HofSeason> seasons;
    QStringList preLaunch;
  };
  const Case cases[] = {
      {"a test season before Season 1",
       {season("t", "Test A", S::archived, QDate(2025, 1, 1)), season("s1", "Season 1", S::completed, QDate(2025, 3, 1)),
        season("s2", "Season 2", S::active, QDate(2025, 6, 1))},
       {"s1", "t"}},
      {"two first seasons pull the season between them",
       {season("a", "Season 1", S::archived, QDate(2025, 1, 1)), season("sp", "Spring", S::archived, QDate(2025, 2, 1)),
        season("b", "season1", S::completed, QDate(2025, 4, 1))},
       {"a", "b", "sp"}},
      {"Season 10 and 11 are no first seasons",
       {season("x", "Season 10", S::completed, QDate(2025, 1, 1)), season("y", "Season 11", S::active, QDate(2025, 4, 1))},
       {}},
      {"an undated first season pulls nothing",
       {season("u", "Season 1 (test)", S::archived), season("w", "Winter", S::completed, QDate(2024, 1, 1))},
       {"u"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sorted(hofPreLaunchIds(c.seasons)), c.preLaunch);
  }
}

TEST(HofData, CountsFromLaunchAndNamesEachSeasonsState) {
  using S = SeasonStatus;
  HofData d;
  // Only "Season 1" is pre-launch here: it starts in June 2024, and the next season, Winter 2024,
  // starts in November, after it.
  d.seasons = {season("t", "Season 1", S::archived, QDate(2024, 6, 1)),
               season("w", "Winter 2024", S::completed, QDate(2024, 11, 1)),
               season("p", "Spring 2025", S::archived, QDate(2025, 3, 1)),
               season("r", "Season 4", S::registration, QDate(2026, 1, 1)),
               season("n", "Season 5", S::preSeason, QDate(2026, 6, 1)),
               season("q", "Odd", S::unknown)};
  // The test fills in the ids itself, and must do so before it asks what counts, because HofData's
  // answers depend on them.
  d.preLaunchIds = hofPreLaunchIds(d.seasons);
  d.currentSeasonId = QStringLiteral("r");
  QStringList awarded;
  for (const HofSeason& s : d.awarded()) awarded << s.id;
  // Completed and archived seasons are both awarded, newest first: March 2025 comes before
  // November 2024. "t" is archived as well but left out as pre-launch.
  EXPECT_EQ(awarded, (QStringList{"p", "w"}));
  // The earliest season is "t", but it does not count, so the first counted one is "w".
  EXPECT_EQ(d.firstCounted()->id, QStringLiteral("w"));
  EXPECT_EQ(d.statusText(d.seasons[0]), QStringLiteral("pre-launch test · not counted"));
  EXPECT_EQ(d.statusText(d.seasons[1]), QStringLiteral("finished"));
  EXPECT_EQ(d.statusText(d.seasons[3]), QStringLiteral("in progress"));  // registration, but current
  EXPECT_EQ(d.statusText(d.seasons[4]), QStringLiteral("not started yet"));
  // A status the app does not know reads as not started.
  EXPECT_EQ(d.statusText(d.seasons[5]), QStringLiteral("not started yet"));
  EXPECT_TRUE(d.isCurrent(d.seasons[3]));
  EXPECT_EQ(d.archiveSummary(), QStringLiteral("Season 4 in progress · Season 1 not counted"));

  // Without a current season the first counting season under way is the one
  // in progress: active, in its transfer window or paused, but never a
  // pre-launch one.
  struct Running {
    const char* name;
    S status;
    const char* text;
    const char* summary;
  };
  // Registration is the contrast: above it read as in progress because that season was the current
  // one, while here no current season is set. With nothing in progress and nothing pre-launch, the
  // summary falls back to the number of seasons.
  for (const Running& c : {Running{"active", S::active, "in progress", "Crit City Series in progress"},
                           Running{"transfer window", S::transferWindow, "in progress", "Crit City Series in progress"},
                           Running{"paused", S::paused, "in progress", "Crit City Series in progress"},
                           Running{"registration", S::registration, "not started yet", "2 seasons"}}) {
    SCOPED_TRACE(c.name);
    HofData side;
    side.seasons = {season("w", "Winter 2024", S::completed, QDate(2024, 11, 1)),
                    season("c", "Crit City Series", c.status, QDate(2026, 2, 1))};
    EXPECT_EQ(side.statusText(side.seasons[1]), QString::fromUtf8(c.text));
    EXPECT_EQ(side.archiveSummary(), QString::fromUtf8(c.summary));
  }
  HofData testFirst;
  // Both running seasons are paused and Season 1 comes first, so a search that did not skip
  // pre-launch seasons would name it as the one in progress.
  testFirst.seasons = {season("t", "Season 1", S::paused, QDate(2024, 6, 1)),
                       season("w", "Winter 2024", S::completed, QDate(2024, 11, 1)),
                       season("c", "Crit City Series", S::paused, QDate(2026, 2, 1))};
  testFirst.preLaunchIds = hofPreLaunchIds(testFirst.seasons);
  EXPECT_EQ(testFirst.archiveSummary(), QStringLiteral("Crit City Series in progress · Season 1 not counted"));

  HofData none;
  EXPECT_EQ(none.archiveSummary(), QStringLiteral("0 seasons"));
  EXPECT_FALSE(none.firstCounted().has_value());
  HofData one;
  one.seasons = {season("a", "Autumn", S::completed)};
  EXPECT_EQ(one.archiveSummary(), QStringLiteral("1 season"));
  // A blank name, an unknown status and a start date of the wrong type do not cost the row; the
  // name becomes "Season".
  EXPECT_EQ(HofSeason::fromRow({{"id", "x"}, {"name", "  "}, {"status", "nonsense"}, {"start_date", 5}})->name,
            QStringLiteral("Season"));
  // An id that is not a string does, as the row then gives no season.
  EXPECT_FALSE(HofSeason::fromRow({{"id", 3}}).has_value());
}

// Makes one answer of the standings call. Its order is mixed on purpose: divisions come as tiers
// 3, 1, 2 and the second team stands before the winner, so code that trusted the list order would
// give wrong champions. Green is empty, so a division yields two jersey winners, yellow and red.
QJsonObject standings(const QString& divisionId, const QString& team, const QString& rider) {
  return QJsonObject{
      {"season", QJsonObject{{"season_id", "s"}, {"name", "Winter"}, {"status", "completed"}}},
      {"divisions", QJsonArray{QJsonObject{{"id", "d3"}, {"name", "Club"}, {"tier", 3}},
                               QJsonObject{{"id", "d1"}, {"name", "Pro"}, {"tier", 1}},
                               QJsonObject{{"id", "d2"}, {"name", "Conti"}, {"tier", 2}}}},
      {"division_id", divisionId},
      {"teams", QJsonArray{QJsonObject{{"team_id", "x"}, {"team_name", "Second"}, {"total_points", 10}, {"position", 2}},
                           QJsonObject{{"team_id", "y"}, {"team_name", team}, {"total_points", 20}, {"position", 1}}}},
      {"yellow", QJsonArray{QJsonObject{{"rider_id", "r"}, {"display_name", rider}, {"total_value", 9}, {"position", 1}}}},
      {"green", QJsonArray()},
      {"red", QJsonArray{QJsonObject{{"rider_id", "k"}, {"display_name", QString(rider + QStringLiteral(" K"))}, {"total_value", 3}, {"position", 1}}}}};
}

// Adds the steps for opening the hall and signing in a plain user, for tests that set up their own
// seasons instead of the demo league.
class HallOfFameTest : public DemoPageTest {
 protected:
  // Opens a window only if none is open, so a second call in the same test keeps the first size.
  // Waiting for the state to leave idle matters because a screen that has not begun to load is not
  // loading either.
  HallOfFameScreen* openHall(QSize size = {1280, 900}) {
    if (!window) openWindow(size);
    auto* screen = place(new HallOfFameScreen);
    EXPECT_TRUE(waitFor([screen] { return screen->state() != QorScreen::State::idle && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Waits for the finals, which load after the screen itself has its content. It returns false on
  // a timeout, so callers must assert it.
  bool finalsSettled() {
    return waitFor([this] { return !shown(QStringLiteral("hof-champions-loading")); });
  }
  void signIn() {
    backend.addUser(QStringLiteral("fan@example.test"), QStringLiteral("secret-pass"));
    run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("fan@example.test"),
                                                             QStringLiteral("secret-pass")));
  }
};

// Divisions come in tier order, and the division the first answer covers
// is not asked for again.
TEST_F(HallOfFameTest, FinalStandingsGoByTierAskingEachDivisionOnce) {
  signIn();
  QList<QJsonObject> asked;
  backend.onRpc(QStringLiteral("fn_standings_latest"), [&asked](const QJsonObject& args, const FakeRequest&) {
    asked << args;
    // The first call names no division and gets d2, the middle tier, so the test can tell asking
    // in tier order from asking in list order.
    const QString division = args.value(QStringLiteral("p_division")).toString(QStringLiteral("d2"));
    return FakeReply::json(standings(division, QStringLiteral("Champ ") + division, QStringLiteral("Rider ") + division));
  });
  const HofFinal final = run(HallOfFameApi::instance().finalStandings(QStringLiteral("s")), &clock);
  // Three divisions take three calls: the open one, answered for d2, then d1 and d3.
  ASSERT_EQ(asked.size(), 3);
  EXPECT_FALSE(asked[0].contains(QStringLiteral("p_division")));
  EXPECT_EQ(asked[1].value(QStringLiteral("p_division")), QJsonValue("d1"));
  EXPECT_EQ(asked[2].value(QStringLiteral("p_division")), QJsonValue("d3"));
  ASSERT_EQ(final.champions.size(), 3);
  // The winner has position 1 and 20 points, though it is second in the reply.
  EXPECT_EQ(final.champions[0], (HofChampion{"Pro", 1, "Champ d1", 20}));
  EXPECT_EQ(final.champions[1], (HofChampion{"Conti", 2, "Champ d2", 20}));
  EXPECT_EQ(final.champions[2].divisionName, QStringLiteral("Club"));
  // Two winners in each of three divisions; the empty green list adds none, so red follows yellow
  // directly.
  ASSERT_EQ(final.jerseyWinners.size(), 6);
  EXPECT_EQ(final.jerseyWinners[0], (HofJerseyWinner{"Pro", "yellow", "Rider d1"}));
  EXPECT_EQ(final.jerseyWinners[1], (HofJerseyWinner{"Pro", "red", "Rider d1 K"}));
}

// The demo league: Season 1 was the pre-launch test; Season 3, Spring 2025
// and Winter 2024 are awarded, newest first.
TEST_F(HallOfFameTest, TheDemoLeaguesHallCountsFromLaunch) {
  loadDemoLeague();
  signInAs("rider@demo.qorvane.test");
  auto* screen = openHall();
  ASSERT_EQ(screen->state(), QorScreen::State::content);
  ASSERT_TRUE(finalsSettled());
  // Nothing has been chosen yet: the screen opens on the newest awarded season.
  ASSERT_EQ(screen->shownSeason()->name, QStringLiteral("Season 3"));
  auto* picker = shown<QComboBox>(QStringLiteral("hof-picker"));
  ASSERT_NE(picker, nullptr);
  QStringList names;
  for (int i = 0; i < picker->count(); ++i) names << picker->itemText(i);
  EXPECT_EQ(names, (QStringList{"Season 3", "Spring 2025", "Winter 2024"}));
  EXPECT_EQ(picker->toolTip(), QStringLiteral("Choose a season"));
  EXPECT_EQ(textOf(QStringLiteral("hof-champions-title")), QStringLiteral("Champions · Season 3"));
  EXPECT_NE(shown(QStringLiteral("hof-champion-World Tour")), nullptr);
  // The season list still shows the pre-launch season, although the picker leaves it out.
  EXPECT_EQ(textOf(QStringLiteral("hof-season-status-10000000-0000-4000-8000-0000000000a0")),
            QStringLiteral("pre-launch test · not counted"));
  EXPECT_EQ(textOf(QStringLiteral("hof-season-status-10000000-0000-4000-8000-000000000002")), QStringLiteral("in progress"));
  // The Crit City Series, paused beside Season 4, has begun: it is in progress.
  EXPECT_EQ(textOf(QStringLiteral("hof-season-status-10000000-0000-4000-8000-000000000007")), QStringLiteral("in progress"));

  for (const bool light : {false, true}) {
    // The palette has to be switched before the change is announced, so that whoever listens reads
    // the new colours.
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    qorThemeChanges().notify();
    for (const int width : {600, 1280}) {
      window->resize(width, 1100);
      settle();
      grabAsShown(QStringLiteral("hall_of_fame_%1_%2").arg(width).arg(light ? "light" : "dark"));
    }
  }
  window->resize(1280, 900);
  settle();

  screen->chooseSeason(QStringLiteral("10000000-0000-4000-8000-0000000000a2"));
  // Settling first lets the new season's loading state show. finalsSettled() only looks for that
  // state to be gone, so asked too early it could pass on the previous season's finals.
  settle();
  ASSERT_TRUE(finalsSettled());
  EXPECT_EQ(textOf(QStringLiteral("hof-champions-title")), QStringLiteral("Champions · Winter 2024"));
  const QWidget* continental = shown(QStringLiteral("hof-champion-Pro Tour"));
  ASSERT_NE(continental, nullptr);
  EXPECT_EQ(continental->accessibleName(), QStringLiteral("Pro Tour champion: Coastline Velo, 188 points"));

  screen->chooseSeason(QStringLiteral("10000000-0000-4000-8000-0000000000a1"));
  settle();
  ASSERT_TRUE(finalsSettled());
  // Spring 2025 is awarded but has no recorded standings, so both blocks say so by the season's
  // name, and neither shows an error.
  EXPECT_EQ(textOf(QStringLiteral("hof-champions-empty")), QStringLiteral("No final standings were recorded for Spring 2025."));
  EXPECT_EQ(textOf(QStringLiteral("hof-jerseys-empty")),
            QStringLiteral("No final jersey standings were recorded for Spring 2025."));
}

// A failed final is a failure in both blocks, never "none were recorded",
// and the champions' Retry reads that season again.
TEST_F(HallOfFameTest, AFailedFinalIsShownAsAFailureWithRetry) {
  signIn();
  backend.setTable(QStringLiteral("seasons"),
                   QJsonArray{QJsonObject{{"id", "a"}, {"name", "Autumn"}, {"status", "completed"}, {"start_date", "2025-09-01"}, {"end_date", QJsonValue::Null}}});
  // Only the first call fails. The handler set next answers the calls that Retry makes.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_standings_latest"), 500, {}, 1);
  backend.onRpc(QStringLiteral("fn_standings_latest"), [](const QJsonObject& args, const FakeRequest&) {
    return FakeReply::json(standings(args.value(QStringLiteral("p_division")).toString(QStringLiteral("d1")),
                                     QStringLiteral("Harbour Flyers"), QStringLiteral("Ann")));
  });
  auto* screen = openHall({600, 900});
  ASSERT_TRUE(finalsSettled());
  EXPECT_EQ(shown(QStringLiteral("hof-picker")), nullptr) << "one awarded season offers no choice";
  EXPECT_NE(shown<LoadErrorView>(QStringLiteral("hof-champions-error")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("hof-jerseys-error")), QStringLiteral("Could not load the jersey winners."));
  EXPECT_EQ(shown(QStringLiteral("hof-jerseys-empty")), nullptr);
  // One Retry brings back both blocks, as champions and jerseys come from the same final.
  click(QStringLiteral("load-error-retry"));
  settle();
  ASSERT_TRUE(finalsSettled());
  EXPECT_EQ(shown(QStringLiteral("hof-champions-error")), nullptr);
  EXPECT_NE(shown(QStringLiteral("hof-champion-Pro")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("hof-jersey-0")), QStringLiteral("Ann · Yellow · GC"));
  // Green has no winner, so red takes the second place in the list.
  EXPECT_EQ(textOf(QStringLiteral("hof-jersey-1")), QStringLiteral("Ann K · KOM"));
  // Failed finals stay inside their blocks, and the screen keeps its content state.
  EXPECT_EQ(screen->state(), QorScreen::State::content);
}

// An empty season list is a valid page with its own words, while a failed read of the seasons
// turns the whole screen into an error.
TEST_F(HallOfFameTest, NoSeasonsStartsAtLaunchAndAFailedReadOffersRetry) {
  signIn();
  backend.setTable(QStringLiteral("seasons"), QJsonArray());
  auto* screen = openHall();
  EXPECT_EQ(textOf(QStringLiteral("hof-launch-text")),
            QStringLiteral("The first champions are crowned when Season 2 is awarded."));
  EXPECT_EQ(textOf(QStringLiteral("hof-seasons-empty")), QStringLiteral("No seasons yet."));
  // The next screen opens in the same window, and widgets are found there by key, so the first
  // screen has to go before its texts could be mistaken for the new one's.
  delete screen;

  backend.failWith(QStringLiteral("/rest/v1/seasons"), 500, {}, 1);
  auto* failed = openHall();
  EXPECT_EQ(failed->state(), QorScreen::State::error);
  EXPECT_TRUE(textOf(QStringLiteral("load-error-text")).startsWith(u"Could not load the Hall of Fame."))
      << textOf(QStringLiteral("load-error-text")).toStdString();
}

}  // namespace
}  // namespace qor::test
