/*
 * Feeds hand-written rows to the static selection rules of LeagueDataService and to the free
 * functions beside it, with no backend, fixture or signed-in user. The inputs copy the loose JSON
 * a backend may send, so bad rows sit next to good ones and a test passes only when the bad ones
 * are skipped. Results are compared by value, including their order where a list comes back. The
 * tests share no state; the small helpers build their seasons and teams.
 */
#include "app/core/league/league_data_service.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::arr;
using test::obj;

// Reduces the kept rows to their ids in order, so one comparison checks both which rows survive
// and how they are ordered.
QStringList riderIdsOf(const QList<QJsonObject>& rows) {
  QStringList ids;
  for (const auto& r : rows) ids.append(r.value("rider_id").toString());
  return ids;
}

TEST(CurrentRosterRows, KeepsActiveRowsOfRidersStillOnTheTeamOncePerRider) {
  // The map has the last word on membership: "moved" is mapped to team x and "unknown" is not in
  // the map, so both rows are dropped although nothing in the rows rules them out.
  const RiderTeamMap map{{"a", "t"}, {"b", "t"}, {"c", "t"}, {"d", "t"}, {"moved", "x"}};
  // A missing or null status counts as active, and a missing or null team_id as this team. The
  // released row of "c" does not use up that rider's single place, so the later row of "c" is
  // still kept.
  const QJsonArray rows = arr(R"([
    {"rider_id":"a"}, {"rider_id":"a","role":"second"},
    {"rider_id":"b","status":"active","team_id":"t"},
    {"rider_id":"c","status":"released"},
    {"rider_id":"d","team_id":"other"},
    {"rider_id":"moved"}, {"rider_id":"unknown"}, {"rider_id":7}, "junk",
    {"rider_id":"c","status":null,"team_id":null}])");
  const auto kept = LeagueDataService::currentRosterRows(rows, QStringLiteral("t"), map);
  EXPECT_EQ(riderIdsOf(kept), (QStringList{"a", "b", "c"}));
  EXPECT_FALSE(kept[0].contains("role"));  // the first row of a rider stays
  // A bare object gives no rows here, while currentTeamEntry below does accept one.
  EXPECT_TRUE(LeagueDataService::currentRosterRows(QJsonValue(obj(R"({"rider_id":"a"})")), "t", map).isEmpty());
}

TEST(CurrentTeamEntry, TheFirstActiveEntryOfTheTeam) {
  // The entry with n 1 has left and n 2 belongs to another team, so n 3 is the first match and n 4
  // comes too late.
  const QJsonArray entries = arr(R"([{"team_id":"t","status":"left","n":1},{"team_id":"u","n":2},
                                     {"team_id":"t","n":3},{"team_id":"t","n":4}])");
  EXPECT_EQ(LeagueDataService::currentTeamEntry(entries, QStringLiteral("t"))->value("n").toInt(), 3);
  EXPECT_FALSE(LeagueDataService::currentTeamEntry(entries, std::nullopt));
  EXPECT_FALSE(LeagueDataService::currentTeamEntry(entries, QStringLiteral("z")));
  EXPECT_EQ(
      LeagueDataService::currentTeamEntry(obj(R"({"team_id":"t","n":9})"), QStringLiteral("t"))->value("n").toInt(), 9);
  EXPECT_FALSE(LeagueDataService::currentTeamEntry(obj(R"({"n":9})"), QStringLiteral("t")));  // team id must match
}

LeagueSeason season(const char* id, LeagueSeasonPhase phase, bool onHold = false) {
  LeagueSeason s;
  s.id = QString::fromLatin1(id);
  s.phase = phase;
  s.onHold = onHold;
  // Set on every season built here, so that the check for a cleared nextStageAt further down
  // proves something.
  s.nextStageAt = QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC);
  return s;
}

TEST(PickResultsSeason, TheCurrentSeasonWhileItHasResultsElseTheLastFinalStandings) {
  const auto inPlay = season("cur", LeagueSeasonPhase::inPlay);
  const auto building = season("cur", LeagueSeasonPhase::building, true);
  const auto finished = season("old", LeagueSeasonPhase::inPlay);

  EXPECT_EQ(LeagueDataService::pickResultsSeason(inPlay, finished), inPlay);
  EXPECT_EQ(LeagueDataService::pickResultsSeason(building, std::nullopt), building);
  EXPECT_EQ(LeagueDataService::pickResultsSeason(std::nullopt, std::nullopt), std::nullopt);
  // When the finished season carries the current season's id, the current one is returned as it
  // is, not marked as final standings.
  auto sameId = finished;
  sameId.id = QStringLiteral("cur");
  EXPECT_EQ(LeagueDataService::pickResultsSeason(building, sameId), building);

  const auto picked = LeagueDataService::pickResultsSeason(building, finished);
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->id, "old");
  EXPECT_TRUE(picked->isFinalStandings);
  EXPECT_TRUE(picked->onHold);  // the current season's flag
  EXPECT_FALSE(picked->nextStageAt);
  const auto noCurrent = LeagueDataService::pickResultsSeason(std::nullopt, finished);
  ASSERT_TRUE(noCurrent);
  EXPECT_FALSE(noCurrent->onHold);
}

PelotonTeamEntry team(std::optional<QString> division, std::optional<QString> name, std::optional<int> tier) {
  PelotonTeamEntry e;
  e.divisionId = std::move(division);
  e.divisionName = std::move(name);
  e.tier = tier;
  return e;
}

TEST(GroupDivisions, OneGroupPerDivisionInFirstAppearanceOrderSortedByTier) {
  // Teams of d2 merge into one group: the later name replaces "Two", but the later missing tier
  // leaves 2 in place. A missing name reads "Unknown" and a missing tier 99, which sorts last. d2
  // and d3 tie on tier 2 and keep the order in which they first appeared.
  const QList<PelotonTeamEntry> teams{team("d2", "Two", 2), team(std::nullopt, std::nullopt, std::nullopt),
                                      team("d1", "One", 1), team("d2", "Two renamed", std::nullopt),
                                      team("d3", std::nullopt, 2)};
  EXPECT_EQ(LeagueDataService::groupDivisions(teams),
            (QList<PelotonDivision>{{"One", 1}, {"Two renamed", 2}, {"Unknown", 2}, {"Unknown", 99}}));
  EXPECT_EQ(LeagueDataService::groupDivisions({team(std::nullopt, std::nullopt, std::nullopt)}),
            (QList<PelotonDivision>{{"Unknown", 99}}));
}

TEST(PickEnrolledDivision, LowestTierOfTheSeasonWinsEarliestOnATie) {
  // Three rows carry tier 0 and would win if accepted: one is of another season, one has a numeric
  // division id, one has its division as a list. That leaves tier 1, where d1a stands before d1b.
  const QJsonArray rows = arr(R"([
    {"division_id":"other-season","divisions":{"tier":0,"season_id":"s0"}},
    {"division_id":"d2","divisions":{"tier":2,"season_id":"s1"}},
    {"division_id":"d1a","divisions":{"tier":1,"season_id":"s1"}},
    {"division_id":"d1b","divisions":{"tier":1,"season_id":"s1"}},
    {"division_id":7,"divisions":{"tier":0,"season_id":"s1"}},
    {"division_id":"list","divisions":[{"tier":0,"season_id":"s1"}]}])");
  EXPECT_EQ(pickEnrolledDivision(rows, QStringLiteral("s1")), "d1a");
  // A division without a tier can still be picked, whereas the huge tier below is refused even
  // though its row is the only one.
  EXPECT_EQ(pickEnrolledDivision(arr(R"([{"division_id":"d","divisions":{"season_id":"s1"}}])"), "s1"), "d");
  EXPECT_FALSE(pickEnrolledDivision(rows, QStringLiteral("s9")));
  EXPECT_FALSE(
      pickEnrolledDivision(arr(R"([{"division_id":"d","divisions":{"season_id":"s1","tier":1073741824}}])"), "s1"));
}

TEST(LatestJerseyPositions, LatestStageWinsThenTheGivenDivision) {
  // For yellow, stage 4 beats stage 3, and within stage 4 the given division d1 picks position 3
  // over 7. Green's unreadable stage loses to stage 1, red has no position and reads 0, and the
  // row without a jersey is left out despite its stage 99.
  const QJsonArray rows = arr(R"([
    {"jersey":"yellow","position":7,"division_id":"d2","stages":{"stage_number":4}},
    {"jersey":"yellow","position":3,"division_id":"d1","stages":{"stage_number":4}},
    {"jersey":"yellow","position":1,"division_id":"d1","stages":{"stage_number":3}},
    {"jersey":"green","position":5,"stages":"x"},
    {"jersey":"green","position":6,"stages":{"stage_number":1}},
    {"jersey":"red","stages":{"stage_number":2}},
    {"position":9,"stages":{"stage_number":99}}])");
  EXPECT_EQ(latestJerseyPositions(rows, QStringLiteral("d1")),
            (QHash<QString, int>{{"yellow", 3}, {"green", 6}, {"red", 0}}));
  EXPECT_EQ(latestJerseyPositions(rows, std::nullopt).value("yellow"), 7);  // first of the latest stage
}

TEST(DefaultDivisionId, PreferredWhenListedElseTheFirst) {
  EXPECT_EQ(defaultDivisionId({"a", "b"}, QStringLiteral("c")), "a");
  EXPECT_EQ(defaultDivisionId({"a", "b"}, QStringLiteral("b")), "b");
  EXPECT_EQ(defaultDivisionId({"a", "b"}, std::nullopt), "a");
  // An empty list gives no id, even when a preferred one is passed.
  EXPECT_FALSE(defaultDivisionId({}, QStringLiteral("a")));
}

}  // namespace
}  // namespace qor
