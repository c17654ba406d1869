/*
 * Covers the smaller league records: a player's roster row with its embedded team, division and
 * season, a stage of the race calendar, and the list of team requirements. Roster rows are read
 * first, then sorted by newestSeasonFirst and searched by currentRosterRow, which takes the order
 * it is given. The three readers differ in strictness: a stage fails on a bad date, a roster row
 * leaves the date empty, and the requirement list drops what it does not know.
 */
#include "app/core/league/records/league_stage.h"
#include "app/core/league/records/my_roster_row.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/league/records/team_requirement.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/app/core/utils/local_zone.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;
using test::utc;

// The division sits inside the team object and the start date inside the season object, so each is
// reached through its parent. The date uses a blank in place of the T and an offset of hours only:
// 18:00 at +01 is 17:00 UTC.
TEST(MyRosterRowRecord, ReadsTheEmbeddedTeamDivisionAndSeason) {
  const MyRosterRow r = MyRosterRow::fromRow(obj(R"({"team_id":"t1","season_id":"s1","role":"captain",
      "teams":{"name":"Alpha","divisions":{"name":"Pro"}},"seasons":{"start_date":"2025-01-06 18:00:00+01"}})"));
  EXPECT_EQ(r.teamId, "t1");
  EXPECT_EQ(r.seasonId, "s1");
  EXPECT_EQ(r.role, "captain");
  EXPECT_EQ(r.teamName, "Alpha");
  EXPECT_EQ(r.divisionName, "Pro");
  ASSERT_TRUE(r.startDate);
  EXPECT_EQ(r.startDate->toMSecsSinceEpoch(), utc(2025, 1, 6, 17).toMSecsSinceEpoch());
}

// A relation of the wrong shape, here a list or a plain text, counts as absent and does not throw.
// Losing the team also loses the division nested in it.
TEST(MyRosterRowRecord, RelationsThatAreNoObjectsSupplyNothing) {
  const MyRosterRow r =
      MyRosterRow::fromRow(obj(R"({"team_id":"t1","teams":[{"name":"Alpha"}],"seasons":{"start_date":"not a date"}})"));
  EXPECT_FALSE(r.teamName);
  EXPECT_FALSE(r.divisionName);
  EXPECT_FALSE(r.startDate);
  EXPECT_FALSE(MyRosterRow::fromRow(obj(R"({"team_id":"t1","teams":{"divisions":"Pro"}})")).divisionName);
}

TEST(MyRosterRowRecord, TeamIdIsRequiredAndTypesAreChecked) {
  EXPECT_THROW(MyRosterRow::fromRow(obj(R"({"season_id":"s"})")), RecordFormatError);
  EXPECT_THROW(MyRosterRow::fromRow(obj(R"({"team_id":1})")), RecordFormatError);
  EXPECT_THROW(MyRosterRow::fromRow(obj(R"({"team_id":"t","role":2})")), RecordFormatError);
  // Once the relation is an object, its fields are type-checked like the row's own, so a numeric
  // team name fails the whole row.
  EXPECT_THROW(MyRosterRow::fromRow(obj(R"({"team_id":"t","teams":{"name":2}})")), RecordFormatError);
}

// Fills only the two fields that the sorting and lookup rules are tested on.
MyRosterRow rowOn(const char* team, std::optional<QDateTime> start) {
  MyRosterRow r;
  r.teamId = QString::fromLatin1(team);
  r.startDate = std::move(start);
  return r;
}

TEST(MyRosterRowRules, NewestSeasonFirstKeepsUndatedRowsLastInOrder) {
  const QList<MyRosterRow> rows{rowOn("a", utc(2024, 1, 1)), rowOn("b", std::nullopt), rowOn("c", utc(2025, 1, 1)),
                                rowOn("d", std::nullopt), rowOn("e", utc(2024, 1, 1))};
  QStringList order;
  for (const auto& r : newestSeasonFirst(rows)) order.append(r.teamId);
  // Rows a and e share a date, and b and d have none, so both pairs must keep their input order. A
  // sort that is not stable could swap them.
  EXPECT_EQ(order, (QStringList{"c", "a", "e", "b", "d"}));
}

// The lookup does not compare dates itself. It returns the first b row, which is undated, although
// a later one has a date, so callers decide what is current by the order they pass in.
TEST(MyRosterRowRules, CurrentRosterRowIsTheFirstOfTheTeam) {
  const QList<MyRosterRow> rows{rowOn("a", utc(2025, 1, 1)), rowOn("b", std::nullopt), rowOn("b", utc(2024, 1, 1))};
  EXPECT_FALSE(currentRosterRow(rows, std::nullopt));
  EXPECT_FALSE(currentRosterRow(rows, QStringLiteral("z")));
  const auto b = currentRosterRow(rows, QStringLiteral("b"));
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->startDate);
}

TEST(LeagueStageRecord, ReadsARowInLocalTime) {
  test::ScopedLocalZone zone("America/New_York");
  const LeagueStage s = LeagueStage::fromJson(obj(R"({"id":"st1","stage_number":3,"name":"Hills","stage_type":"road",
      "race_date":"2025-05-01T23:30:00Z","status":"completed","world":"Watopia","distance_km":41.2,"elevation_m":600})"));
  EXPECT_EQ(s.id, "st1");
  EXPECT_EQ(s.stageNumber, 3);
  EXPECT_EQ(s.raceDate.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(s.raceDate.toMSecsSinceEpoch(), utc(2025, 5, 1, 23, 30).toMSecsSinceEpoch());
  // New York is four hours behind UTC in May, so 23:30Z is 19:30 on the local clock.
  EXPECT_EQ(s.raceDate.time(), QTime(19, 30));
  EXPECT_EQ(s.world, "Watopia");
  EXPECT_TRUE(s.isCompleted());
}

// The date also has a short fraction and an offset without a colon: 19:00:00.25 at +0200 is
// 17:00:00.250 UTC.
TEST(LeagueStageRecord, StatusDefaultsToUpcoming) {
  const LeagueStage s = LeagueStage::fromJson(
      obj(R"({"id":"st","stage_number":1,"name":"Flat","race_date":"2025-05-01 19:00:00.25+0200"})"));
  EXPECT_EQ(s.status, "upcoming");
  EXPECT_FALSE(s.isCompleted());
  EXPECT_FALSE(s.world);
  EXPECT_EQ(s.raceDate.toMSecsSinceEpoch(), utc(2025, 5, 1, 17, 0, 0, 250).toMSecsSinceEpoch());
}

class StageFailureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StageFailureTest, FailsTheRead) {
  EXPECT_THROW(LeagueStage::fromJson(obj(GetParam())), RecordFormatError) << GetParam();
}

// The id, number, name and race date are required, and a race date that cannot be read fails like
// a missing one, with no fallback as in LeagueSeason. The status, type, distance and elevation may
// be left out, but a wrong type in them still throws; numbers written as texts are not converted.
INSTANTIATE_TEST_SUITE_P(
    Table, StageFailureTest,
    ::testing::Values(
        R"({"stage_number":1,"name":"n","race_date":"2025-05-01T19:00:00Z"})",
        R"({"id":"s","name":"n","race_date":"2025-05-01T19:00:00Z"})",
        R"({"id":"s","stage_number":"1","name":"n","race_date":"2025-05-01T19:00:00Z"})",
        R"({"id":"s","stage_number":1,"race_date":"2025-05-01T19:00:00Z"})",
        R"({"id":"s","stage_number":1,"name":"n"})",
        R"({"id":"s","stage_number":1,"name":"n","race_date":"next tuesday"})",
        R"({"id":"s","stage_number":1,"name":"n","race_date":1746126000})",
        R"({"id":"s","stage_number":1,"name":"n","race_date":"2025-05-01T19:00:00Z","status":2})",
        R"({"id":"s","stage_number":1,"name":"n","race_date":"2025-05-01T19:00:00Z","stage_type":3})",
        R"({"id":"s","stage_number":1,"name":"n","race_date":"2025-05-01T19:00:00Z","distance_km":"40"})",
        R"({"id":"s","stage_number":1,"name":"n","race_date":"2025-05-01T19:00:00Z","elevation_m":"600"})"));

TEST(TeamRequirementKeys, UnknownKeysAndNonTextsAreDropped) {
  const QJsonArray list = test::arr(R"(["headset", "jetpack", 3, "zwift_membership", "HEADSET"])");
  // The known keys keep the order of the list. "HEADSET" is dropped because case matters, and the
  // number 3 is skipped without an error.
  EXPECT_EQ(teamRequirementsFromJson(list),
            (QList<TeamRequirement>{TeamRequirement::headset, TeamRequirement::zwift_membership}));
  // A bare text is not treated as a list of one.
  EXPECT_TRUE(teamRequirementsFromJson(QJsonValue(QStringLiteral("headset"))).isEmpty());
  for (TeamRequirement r : allTeamRequirements()) EXPECT_EQ(teamRequirementFromKey(teamRequirementKey(r)), r);
  // Pins the size of the full list, so adding or removing a requirement fails here until the
  // number is changed too.
  EXPECT_EQ(allTeamRequirements().size(), 10);
}

}  // namespace
}  // namespace qor
