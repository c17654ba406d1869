/*
 * Checks the rules of the search without a widget or a backend: how texts match and letters are
 * counted, how riders, teams, stages and weekday races become hits, and how runGlobalSearch
 * gathers three searches into sections. The rule tests call the functions directly on entries made
 * by hand and compare titles, subtitles and routes. The run tests hold each answer back in a
 * Completer, so they can see what is asked, and in what order, before anything is answered.
 */
#include "app/features/search/global_search.h"
#include "lib/base/async.h"
#include "lib/net/net_errors.h"
#include "lib/routing/route_location.h"
#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace qor::test {
namespace {

// A QDateTime built this way is in local time, the same time the subtitles are dated in, so the
// expected day is the day passed in whatever zone the tests run in.
QDateTime localAt(int year, int month, int day, int hour = 18) {
  return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

LeagueStage stage(const char* id, int number, const char* name, std::optional<QString> world, QDateTime date) {
  LeagueStage s;
  s.id = QString::fromUtf8(id);
  s.stageNumber = number;
  s.name = QString::fromUtf8(name);
  s.world = std::move(world);
  s.raceDate = date;
  return s;
}

// cancelledAt stays unset, so the race counts as live until a test sets it.
Race weekday(const char* id, const char* name, QDateTime start) {
  Race r;
  r.id = QString::fromUtf8(id);
  r.name = QString::fromUtf8(name);
  r.tier = QStringLiteral("weekday_open");
  r.scheduledAt = start;
  return r;
}

TEST(GlobalSearchRules, MatchesIgnoreCaseAndSpacesAndSkipNone) {
  // A query of nothing but spaces, or an empty one, must match nothing. That needs its own rule,
  // because a plain "contains" finds an empty string in every text. A missing text is skipped and
  // the ones after it are still tried, as "runner" shows.
  struct Case {
    const char* query;
    QList<std::optional<QString>> texts;
    bool matches;
  } cases[] = {
      {"rid", {QStringLiteral("Ridge Runners")}, true},
      {"  RIDGE  ", {QStringLiteral("Ridge Runners")}, true},
      {"rdg", {QStringLiteral("Ridge Runners"), QStringLiteral("RDG")}, true},
      {"ÉLAN", {QStringLiteral("Team élan")}, true},
      {"runner", {std::nullopt, QStringLiteral("Ridge Runners")}, true},
      {"xyz", {QStringLiteral("Ridge Runners"), std::nullopt}, false},
      {"   ", {QStringLiteral("Ridge Runners")}, false},
      {"", {QStringLiteral("")}, false},
      {"ab", {}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(searchMatches(QString::fromUtf8(c.query), c.texts), c.matches) << c.query;
}

TEST(GlobalSearchRules, LettersAreCountedAsTheUserSeesThem) {
  EXPECT_EQ(visibleLength(QString()), 0);
  EXPECT_EQ(visibleLength(QStringLiteral("a")), 1);
  EXPECT_EQ(visibleLength(QStringLiteral("ab")), 2);
  // One emoji is two UTF-16 units but one letter; "e" with a combining accent is one too.
  EXPECT_EQ(visibleLength(QString::fromUtf8("\xF0\x9F\x9A\xB4")), 1);
  EXPECT_EQ(visibleLength(QString::fromUtf8("e\xCC\x81")), 1);
}

TEST(GlobalSearchRules, RiderHitsNameTheTeamOrFreeAgencyAndKeepSix) {
  QList<PelotonRiderEntry> riders;
  // Eight riders are two more than fit, so r6 and r7 must be dropped. riderHits takes no query: it
  // turns the riders it is given into hits in their order, without matching names.
  for (int i = 0; i < 8; ++i) {
    PelotonRiderEntry r;
    r.id = QStringLiteral("r%1").arg(i);
    r.displayName = QStringLiteral("Rider %1").arg(i);
    riders << r;
  }
  riders[0].teamName = QStringLiteral("Harbour Flyers");
  riders[0].isFreeAgent = true;  // a team wins over the flag
  riders[1].isFreeAgent = true;
  riders[2].teamName = QString();  // an empty name is no team
  const QList<SearchHit> hits = riderHits(riders);
  ASSERT_EQ(hits.size(), 6);
  EXPECT_EQ(hits[0].subtitle, QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(hits[1].subtitle, QStringLiteral("Free agent"));
  EXPECT_EQ(hits[2].subtitle, std::nullopt);
  EXPECT_EQ(hits[3].title, QStringLiteral("Rider 3"));
  EXPECT_EQ(hits[3].route, QStringLiteral("/peloton?rider=r3"));
  for (const SearchHit& h : hits) EXPECT_EQ(h.kind, SearchKind::rider);
}

// An id is one query value or one path segment whatever it holds.
TEST(GlobalSearchRules, IdsStayInsideTheirQueryValueOrPathSegment) {
  // These ids hold characters that mean something in a URL. Put in unescaped, "a&rider=b" would
  // give "/peloton?rider=a&rider=b", which is two values instead of one.
  const QStringList ids = {QStringLiteral("a/b"), QStringLiteral("x?team=evil"), QStringLiteral("x#frag"),
                           QStringLiteral("a&rider=b"), QStringLiteral("1+1 = 2%"), QStringLiteral("Zoë")};
  for (const QString& id : ids) {
    SCOPED_TRACE(id.toStdString());
    PelotonRiderEntry rider;
    rider.id = id;
    rider.displayName = QStringLiteral("Someone");
    PelotonTeamEntry team;
    team.id = id;
    team.name = QStringLiteral("Team");
    const SearchHit r = riderHits({rider}).front();
    // The query has to match the team's name, or the list would be empty and front() would have
    // nothing to return. "opener" and "crit" below are chosen for the same reason.
    const SearchHit t = teamHits(QStringLiteral("team"), {team}).front();
    for (const auto& [route, path, key] :
         {std::tuple{r.route, QStringLiteral("/peloton"), QStringLiteral("rider")},
          std::tuple{t.route, QStringLiteral("/peloton"), QStringLiteral("team")}}) {
      // The route is parsed back and not compared as text, so the test fixes which id arrives and
      // leaves the manner of escaping open.
      const auto parsed = routing::RouteLocation::parse(route);
      ASSERT_TRUE(parsed) << route.toStdString();
      EXPECT_EQ(parsed->path(), path);
      // A size of one catches an id that breaks out of its value and adds a second parameter.
      ASSERT_EQ(parsed->query().size(), 1) << route.toStdString();
      EXPECT_EQ(parsed->queryValue(key), id);
    }
    Race race = weekday("", "Tuesday Crit", localAt(2026, 10, 8));
    race.id = id;
    LeagueStage st = stage("", 1, "Opener", {}, localAt(2026, 10, 7));
    st.id = id;
    for (const auto& [route, first] :
         {std::pair{raceHits(QStringLiteral("opener"), {st}, {}).front().route, QStringLiteral("stage")},
          std::pair{raceHits(QStringLiteral("crit"), {}, {race}).front().route, QStringLiteral("race")}}) {
      const auto parsed = routing::RouteLocation::parse(route);
      ASSERT_TRUE(parsed) << route.toStdString();
      // Exactly two segments are expected; an unescaped "a/b" would give three.
      EXPECT_EQ(parsed->segments(), (QStringList{first, id}));
      EXPECT_TRUE(parsed->query().isEmpty());
    }
  }
}

TEST(GlobalSearchRules, TeamHitsMatchNameOrTagAndJoinTagWithDivision) {
  auto team = [](const char* id, const char* name, std::optional<QString> tag, std::optional<QString> division) {
    PelotonTeamEntry t;
    t.id = QString::fromUtf8(id);
    t.name = QString::fromUtf8(name);
    t.tag = std::move(tag);
    t.divisionName = std::move(division);
    return t;
  };
  // t1 has "RDG" only as its tag and t3 has it only in its name, so the query "rdg" needs both
  // fields. The tag of t3 is present but empty, unlike the missing tag of t4, and both must stay
  // out of the subtitle.
  const QList<PelotonTeamEntry> teams = {
      team("t1", "Ridge Runners", QStringLiteral("RDG"), QStringLiteral("Division 1")),
      team("t2", "Harbour Flyers", QStringLiteral("HBF"), std::nullopt),
      team("t3", "Rdg Lookalike", QString(), QStringLiteral("Division 2")),
      team("t4", "Coastline Velo", std::nullopt, std::nullopt),
  };
  struct Case {
    // "division" finds no team although two of them show it: the division is displayed but not
    // searched.
    const char* query;
    QStringList ids;
  } cases[] = {{"rdg", {"t1", "t3"}}, {"hbf", {"t2"}}, {"VELO", {"t4"}}, {"division", {}}};
  for (const Case& c : cases) {
    QStringList got;
    // "/peloton?team=" is 14 characters long, so what remains is the id.
    for (const SearchHit& h : teamHits(QString::fromUtf8(c.query), teams)) got << h.route.mid(14);
    EXPECT_EQ(got, c.ids) << c.query;
  }
  // All four names contain an "e", so one letter lists every team; teamHits itself sets no minimum
  // length.
  const QList<SearchHit> all = teamHits(QStringLiteral("e"), teams);
  ASSERT_EQ(all.size(), 4);
  EXPECT_EQ(all[0].subtitle, QStringLiteral("RDG \u00b7 Division 1"));
  EXPECT_EQ(all[1].subtitle, QStringLiteral("HBF"));
  EXPECT_EQ(all[2].subtitle, QStringLiteral("Division 2"));
  EXPECT_EQ(all[3].subtitle, std::nullopt);
  EXPECT_EQ(all[0].route, QStringLiteral("/peloton?team=t1"));
  QList<PelotonTeamEntry> many;
  for (int i = 0; i < 9; ++i) many << team("t", "Same", std::nullopt, std::nullopt);
  EXPECT_EQ(teamHits(QStringLiteral("same"), many).size(), 6);
}

TEST(GlobalSearchRules, RaceHitsListStagesFirstThenLiveWeekdayRaces) {
  // The second stage is dated in January, before the first in October, yet "watopia" must list s1
  // first: the stages keep the order they are given in and are not sorted by date.
  const QList<LeagueStage> stages = {
      stage("s1", 1, "Harbour Loop", QStringLiteral("Watopia"), localAt(2026, 10, 7)),
      stage("s2", 2, "Volcano Climb", QStringLiteral("Watopia"), localAt(2026, 1, 14)),
      stage("s3", 3, "Crit City", std::nullopt, localAt(2026, 12, 2)),
  };
  Race open = weekday("w1", "Tuesday Loop", localAt(2026, 10, 13, 19));
  open.zpCategory = QStringLiteral("B");
  open.world = QStringLiteral("Makuri");
  Race cancelled = weekday("w2", "Cancelled Loop", localAt(2026, 10, 14, 19));
  // The name still matches both "loop" and "cancelled", so its absence from those results can only
  // come from this date.
  cancelled.cancelledAt = localAt(2026, 10, 10);
  Race byRoute = weekday("w3", "Thursday Sprint", localAt(2026, 10, 15, 19));
  byRoute.routeName = QStringLiteral("Harbour Sprint Loop");
  const QList<Race> races = {open, cancelled, byRoute};

  // The cases reach different fields: "stage 3" matches by number, as that stage is called "Crit
  // City", "makuri" matches the world of w1, and "loop" finds w3 only through its route name.
  struct Case {
    const char* query;
    QStringList routes;
  } cases[] = {
      {"stage 3", {"/stage/s3"}},
      {"STAGE 2", {"/stage/s2"}},
      {"watopia", {"/stage/s1", "/stage/s2"}},
      {"loop", {"/stage/s1", "/race/w1", "/race/w3"}},
      {"cancelled", {}},
      {"makuri", {"/race/w1"}},
  };
  for (const Case& c : cases) {
    QStringList got;
    for (const SearchHit& h : raceHits(QString::fromUtf8(c.query), stages, races)) got << h.route;
    EXPECT_EQ(got, c.routes) << c.query;
  }
  const QList<SearchHit> loop = raceHits(QStringLiteral("loop"), stages, races);
  ASSERT_EQ(loop.size(), 3);
  EXPECT_EQ(loop[0].title, QStringLiteral("Stage 1: Harbour Loop"));
  EXPECT_EQ(loop[0].subtitle, QStringLiteral("7 Oct \u00b7 Watopia"));
  EXPECT_EQ(loop[1].title, QStringLiteral("Tuesday Loop"));
  // This race has both a world and a category, and the category is the one shown. The next one has
  // no category, so its date stands alone even though it matched by route name.
  EXPECT_EQ(loop[1].subtitle, QStringLiteral("13 Oct \u00b7 Category B"));
  EXPECT_EQ(loop[2].subtitle, QStringLiteral("15 Oct"));
  EXPECT_EQ(raceHits(QStringLiteral("stage 3"), stages, {}).front().subtitle, QStringLiteral("2 Dec"));

  // Six at most, the stages taking their places first.
  QList<LeagueStage> manyStages;
  for (int i = 1; i <= 5; ++i) manyStages << stage("s", i, "Loop", std::nullopt, localAt(2026, 10, i));
  // Five stages and three races make eight candidates for six places. The stages fill indexes 0 to
  // 4, which leaves index 5 for the first race.
  const QList<SearchHit> capped = raceHits(QStringLiteral("loop"), manyStages, {open, byRoute, open});
  ASSERT_EQ(capped.size(), 6);
  EXPECT_EQ(capped[4].route, QStringLiteral("/stage/s"));
  EXPECT_EQ(capped[5].route, QStringLiteral("/race/w1"));
}

TEST(GlobalSearchRules, AWeekdayStartIsDatedInLocalTime) {
  // 23:30 UTC on 31 October is already November east of Greenwich.
  Race late = weekday("w", "Late Loop", QDateTime(QDate(2026, 10, 31), QTime(23, 30), Qt::UTC));
  // The expected day is worked out from the zone of the machine: one hour east of UTC the start is
  // 00:30 on 1 November, while in UTC it stays 23:30 on 31 October. The test therefore holds in
  // either case.
  const QString expected = late.scheduledAt.toLocalTime().date().month() == 11 ? QStringLiteral("1 Nov")
                                                                                : QStringLiteral("31 Oct");
  EXPECT_EQ(raceHits(QStringLiteral("late"), {}, {late}).front().subtitle, expected);
}

// Fills *out once the task has ended, so a test can tell a finished run from a waiting one without
// blocking. The task is taken by value and lives in the coroutine's frame, but out is only a
// pointer, and its target must outlive the run.
QCoro::Task<> storeInto(QCoro::Task<QList<SearchSection>> task, std::optional<QList<SearchSection>>* out) {
  *out = co_await std::move(task);
}

class GlobalSearchRun : public ::testing::Test {
 protected:
  // Completes what a test left open, such as the team search that is never asked when its function
  // is missing, so that no run stays suspended on these members as they are destroyed.
  void TearDown() override {
    for (Completer<QList<SearchHit>>* c : {&riders, &teams, &races})
      if (!c->isCompleted()) c->complete({});
  }
  // Each function notes its call before it returns the future, so asked holds the order in which
  // the searches were started. There is one Completer per kind, whatever the query.
  AppGlobalSearchSource source() {
    AppGlobalSearchSource s;
    s.riders = [this](QString q) {
      asked << u"riders:" + q;
      return riders.future();
    };
    s.teams = [this](QString q) {
      asked << u"teams:" + q;
      return teams.future();
    };
    s.races = [this](QString q) {
      asked << u"races:" + q;
      return races.future();
    };
    return s;
  }
  Completer<QList<SearchHit>> riders, teams, races;
  QStringList asked;
};

TEST_F(GlobalSearchRun, StartsAllThreeAtOnceAndKeepsAFailureInItsOwnSection) {
  std::optional<QList<SearchSection>> sections;
  // A QCoro task starts running when it is called and goes on until it first has to wait, so asked
  // is already filled on the next line without an event loop.
  QCoro::Task<> waiting = storeInto(runGlobalSearch(source(), QStringLiteral("ri")), &sections);
  // All three were asked before any answered.
  EXPECT_EQ(asked, (QStringList{"riders:ri", "teams:ri", "races:ri"}));
  const SearchHit team{SearchKind::team, QStringLiteral("Ridge Runners"), std::nullopt, QStringLiteral("/peloton?team=t")};
  // The answers come in the reverse order, races first and riders last, yet the sections must
  // still be rider, team, race.
  races.complete({});
  teams.complete({team});
  // Two of three answers are in, and there is still no result: the sections are handed over
  // together, once the last search has ended.
  EXPECT_FALSE(sections);
  riders.fail(std::make_exception_ptr(net::ClientError(QStringLiteral("Connection reset by peer"))));
  // No event loop turns between the failure and this check, so failing the last search must resume
  // the waiting run directly.
  ASSERT_TRUE(sections);
  ASSERT_EQ(sections->size(), 3);
  EXPECT_EQ((*sections)[0].kind, SearchKind::rider);
  EXPECT_TRUE((*sections)[0].error);
  EXPECT_TRUE((*sections)[0].hits.isEmpty());
  EXPECT_EQ((*sections)[1].kind, SearchKind::team);
  EXPECT_FALSE((*sections)[1].error);
  EXPECT_EQ((*sections)[1].hits, QList<SearchHit>{team});
  EXPECT_EQ((*sections)[2].kind, SearchKind::race);
  EXPECT_FALSE((*sections)[2].error);
}

TEST_F(GlobalSearchRun, AMissingSearchFailsOnlyItsSection) {
  AppGlobalSearchSource s = source();
  // With its function emptied, this search has nothing to call. That has to become the error of
  // its own section and must not end the whole run.
  s.teams = {};
  // Both answers are in before the run starts, so run() has nothing left to wait for.
  riders.complete({});
  races.complete({});
  const QList<SearchSection> sections = run(runGlobalSearch(s, QStringLiteral("ri")));
  ASSERT_EQ(sections.size(), 3);
  EXPECT_FALSE(sections[0].error);
  EXPECT_TRUE(sections[1].error);
  EXPECT_FALSE(sections[2].error);
}

}  // namespace
}  // namespace qor::test
