/*
 * Pins how StandingsLatest is read from a parsed JSON object, down to its divisions, team rows and
 * jersey rows. Entries without a usable id are dropped and nulls take defaults, but a wrongly
 * typed field in an entry that has its id throws and fails the whole answer. Numbers are cut to
 * whole values where the record holds integers, and are limited to the range of the field. Team
 * rows can also be read alone, in a form that insists on the id.
 */
#include "app/core/utils/record_format_error.h"
#include "app/core/league/records/standings_latest.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

TEST(StandingsLatestRecord, ReadsAFullAnswer) {
  const StandingsLatest s = StandingsLatest::fromJson(obj(R"({
    "season": {"season_id":"s1","name":"Spring","status":"active"},
    "divisions": [{"id":"d1","name":"Pro","tier":1}, {"id":"d2"}, {"name":"no id"}, 5],
    "my_division_id": "d2", "division_id": "d1",
    "teams": [{"team_id":"t1","team_name":"Alpha","total_points":120.9,"position":1,"division_id":"d1"},
              {"team_name":"skipped"}, {"team_id":"t2"}],
    "yellow": [{"rider_id":"r1","display_name":"Ann","total_value":12.5,"position":1,"jersey":"yellow","complete":false}],
    "green": [{"rider_id":"r2","division_id":"d1"}],
    "red": "not a list",
    "team_count": 12, "rider_count": 40.7
  })"));
  ASSERT_TRUE(s.season);
  EXPECT_EQ(s.season->id, "s1");
  // Two of the four entries remain: the object without an id and the bare 5 are skipped without
  // failing the read.
  ASSERT_EQ(s.divisions.size(), 2);
  EXPECT_EQ(s.divisions[0], (SeasonDivision{"d1", "Pro", 1}));
  EXPECT_EQ(s.divisions[1], (SeasonDivision{"d2", "Division", 0}));
  EXPECT_EQ(s.myDivisionId, "d2");
  EXPECT_EQ(s.divisionId, "d1");
  ASSERT_EQ(s.teams.size(), 2);
  // Points are whole numbers in the record, so 120.9 is cut to 120, not rounded to 121.
  EXPECT_EQ(s.teams[0], (TeamStandingRow{"t1", "Alpha", 120, 1, QStringLiteral("d1")}));
  EXPECT_EQ(s.teams[1], (TeamStandingRow{"t2", "Unknown", 0, 0, std::nullopt}));
  ASSERT_EQ(s.yellow.size(), 1);
  // Unlike team points, a jersey value keeps its fraction.
  EXPECT_EQ(s.yellow[0].totalValue, 12.5);
  EXPECT_FALSE(s.yellow[0].complete);
  ASSERT_EQ(s.green.size(), 1);
  EXPECT_EQ(s.green[0].jersey, "yellow");  // the default, whichever list the row came from
  EXPECT_EQ(s.green[0].displayName, "Unknown");
  EXPECT_TRUE(s.green[0].complete);
  // A list field holding something else reads as empty, which is milder than the error a wrongly
  // typed number or text causes.
  EXPECT_TRUE(s.red.isEmpty());
  EXPECT_EQ(s.teamCount, 12);
  EXPECT_EQ(s.riderCount, 40);  // truncated toward zero
}

TEST(StandingsLatestRecord, AnEmptyObjectIsTheEmptyStandings) {
  EXPECT_EQ(StandingsLatest::fromJson(QJsonObject()), StandingsLatest::empty());
  const StandingsLatest e = StandingsLatest::empty();
  EXPECT_FALSE(e.season);
  EXPECT_FALSE(e.divisionId);
  EXPECT_EQ(e.teamCount, 0);
}

// The standings stay readable without their season, so neither a missing id nor a plain text in
// its place throws.
TEST(StandingsLatestRecord, ASeasonWithoutAnIdIsNoSeason) {
  EXPECT_FALSE(StandingsLatest::fromJson(obj(R"({"season":{"name":"x"}})")).season);
  EXPECT_FALSE(StandingsLatest::fromJson(obj(R"({"season":"s1"})")).season);
}

struct WrongTypeCase {
  const char* json;
};

class StandingsWrongTypeTest : public ::testing::TestWithParam<WrongTypeCase> {};

TEST_P(StandingsWrongTypeTest, FailsTheWholeRead) {
  EXPECT_THROW(StandingsLatest::fromJson(obj(GetParam().json)), RecordFormatError) << GetParam().json;
}

// The rows here have an id on purpose: without one they would be skipped before their other fields
// were looked at, and nothing would throw. The red case fails on division_id although jersey rows
// do not keep it, and the last case shows an error inside the season passing up through the
// standings.
INSTANTIATE_TEST_SUITE_P(Table, StandingsWrongTypeTest,
                         ::testing::Values(WrongTypeCase{R"({"team_count":"12"})"},
                                           WrongTypeCase{R"({"rider_count":true})"},
                                           WrongTypeCase{R"({"division_id":4})"},
                                           WrongTypeCase{R"({"my_division_id":{}})"},
                                           WrongTypeCase{R"({"teams":[{"team_id":"t","position":"1"}]})"},
                                           WrongTypeCase{R"({"teams":[{"team_id":"t","team_name":5}]})"},
                                           WrongTypeCase{R"({"teams":[{"team_id":"t","total_points":"9"}]})"},
                                           WrongTypeCase{R"({"yellow":[{"rider_id":"r","total_value":"9"}]})"},
                                           WrongTypeCase{R"({"green":[{"rider_id":"r","complete":1}]})"},
                                           WrongTypeCase{R"({"red":[{"rider_id":"r","division_id":3}]})"},
                                           WrongTypeCase{R"({"divisions":[{"id":"d","tier":"1"}]})"},
                                           WrongTypeCase{R"({"season":{"id":"s","name":1}})"}));

// Null must not be caught by the type checks that reject "12" or true; it means the same as
// leaving the field out. A null complete therefore reads as true, not false.
TEST(StandingsLatestRecord, NullsReadAsDefaults) {
  const StandingsLatest s = StandingsLatest::fromJson(obj(
      R"({"team_count":null,"teams":[{"team_id":"t","position":null,"team_name":null,"division_id":null}],"yellow":[{"rider_id":"r","complete":null,"division_id":null}]})"));
  EXPECT_EQ(s.teamCount, 0);
  ASSERT_EQ(s.teams.size(), 1);
  EXPECT_EQ(s.teams[0].teamName, "Unknown");
  EXPECT_FALSE(s.teams[0].divisionId);
  ASSERT_EQ(s.yellow.size(), 1);
  EXPECT_TRUE(s.yellow[0].complete);
}

// The two forms differ only in how they report a bad id: fromJsonRequired throws, while fromJson
// returns nothing so that a list can skip the row. Cutting goes toward zero for negatives as well,
// so -2.7 gives -2.
TEST(TeamStandingRowRecord, TheRequiredFormFailsWithoutATeamId) {
  EXPECT_THROW(TeamStandingRow::fromJsonRequired(obj(R"({"team_name":"x"})")), RecordFormatError);
  EXPECT_THROW(TeamStandingRow::fromJsonRequired(obj(R"({"team_id":3})")), RecordFormatError);
  EXPECT_EQ(TeamStandingRow::fromJsonRequired(obj(R"({"team_id":"t","position":-2.7})")).position, -2);
  EXPECT_FALSE(TeamStandingRow::fromJson(obj(R"({"team_id":3})")));
}

TEST(TeamStandingRowRecord, HugeNumbersSaturateInsteadOfWrapping) {
  const auto r = TeamStandingRow::fromJson(obj(R"({"team_id":"t","position":1e12,"total_points":9007199254740993})"));
  ASSERT_TRUE(r);
  // 1e12 does not fit an int, so the position stops at the largest one.
  EXPECT_EQ(r->position, std::numeric_limits<int>::max());
  // This is 2^53 + 1, which a double cannot hold; a detour through one would give a number ending
  // in 992. The points must be taken from the JSON as an integer.
  EXPECT_EQ(r->totalPoints, 9007199254740993LL);
}

}  // namespace
}  // namespace qor
