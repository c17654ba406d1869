/*
 * Checks how the home screen's summary is built from one JSON object. Parts that are absent or
 * cannot be identified are left out, and an object without a rider gives the free agent summary. A
 * field of the wrong type inside a part that is read fails the whole summary with
 * RecordFormatError. The tests go from the empty object to a full one, and then to the line
 * between leaving out and failing.
 */
#include "app/core/league/records/home_summary.h"
#include "app/core/utils/record_format_error.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

TEST(HomeSummaryRecord, WithoutARiderItIsAFreeAgent) {
  const HomeSummary h = HomeSummary::fromJson(QJsonObject());
  EXPECT_EQ(h, HomeSummary::freeAgent());
  EXPECT_TRUE(h.isFreeAgent);
  EXPECT_EQ(h.zrs, 0);
  EXPECT_FALSE(h.rosterRow);
  EXPECT_FALSE(h.team);
  EXPECT_FALSE(h.treasury);
  EXPECT_TRUE(h.table.isEmpty());
  // A rider that is not an object is treated as missing and does not throw.
  EXPECT_TRUE(HomeSummary::fromJson(obj(R"({"rider":"me"})")).isFreeAgent);
}

TEST(HomeSummaryRecord, ReadsEveryPart) {
  // Some odd values are mixed in: a condition that is a list, team roles that are a number and a
  // null, and a table row without a team id. They are dropped and the rest is still read.
  const HomeSummary h = HomeSummary::fromJson(obj(R"({
    "rider": {"is_free_agent": false, "zrs": 612.5, "market_value": 1500},
    "attributes": {"sprint": 70}, "condition": [1],
    "roster_row": {"team_id":"t1","season_id":"s1","role":"captain","team_name":"Alpha","division_name":"Pro"},
    "team_roles": ["captain", 3, "coach", null],
    "team": {"id":"t1","name":"Alpha","position":2,"previous_position":4,"total_points":88,"roster_size":7,"owner_id":"u9"},
    "treasury": 25000, "contract": {"seasons_remaining": 2, "signed_at": "2024-01-01"},
    "pouch": 10, "dowry": 5, "races": 14, "wins": 3,
    "results_season": {"id":"s0","name":"Winter","status":"active","is_final_standings":true},
    "division_id": "d1",
    "table": [{"team_id":"t1","position":1}, {"position":2}]
  })"));
  EXPECT_FALSE(h.isFreeAgent);
  EXPECT_EQ(h.zrs, 612.5);
  EXPECT_EQ(h.marketValue, 1500);
  ASSERT_TRUE(h.attributes);
  EXPECT_EQ(h.attributes->value("sprint").toInt(), 70);
  EXPECT_FALSE(h.condition);
  ASSERT_TRUE(h.rosterRow);
  EXPECT_EQ(h.rosterRow->teamName, "Alpha");
  EXPECT_EQ(h.rosterRow->divisionName, "Pro");
  EXPECT_FALSE(h.rosterRow->startDate);
  EXPECT_EQ(h.teamRoles, (QStringList{"captain", "coach"}));
  ASSERT_TRUE(h.team);
  // The team object has no division name, and the "Pro" of the roster row is not borrowed for it.
  EXPECT_EQ(h.team->divisionName, "Unknown");
  EXPECT_EQ(h.team->position, 2);
  EXPECT_EQ(h.team->previousPosition, 4);
  EXPECT_EQ(h.team->rosterSize, 7);
  EXPECT_EQ(h.team->ownerId, "u9");
  // Reading the JSON does not fill in the identity.
  EXPECT_FALSE(h.team->identity);
  EXPECT_EQ(h.treasury, 25000);
  ASSERT_TRUE(h.contract);
  EXPECT_EQ(h.contract->seasonsRemaining, 2);
  EXPECT_EQ(h.races, 14);
  EXPECT_EQ(h.wins, 3);
  ASSERT_TRUE(h.resultsSeason);
  EXPECT_TRUE(h.resultsSeason->isFinalStandings);
  EXPECT_EQ(h.divisionId, "d1");
  // The second row has no team id, so one of the two remains.
  ASSERT_EQ(h.table.size(), 1);
}

TEST(HomeSummaryRecord, PartsWithoutTheirIdentifyingTextAreLeftOut) {
  // The team's id is a number, not text, and the roster row has no team id. Both parts are left
  // out without an exception.
  const HomeSummary h = HomeSummary::fromJson(obj(R"({"team":{"id":5,"name":"x"},"roster_row":{"season_id":"s"}})"));
  EXPECT_FALSE(h.team);
  EXPECT_FALSE(h.rosterRow);
}

// The parameter is the JSON text of one summary with a single wrongly typed value.
class HomeSummaryWrongTypeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HomeSummaryWrongTypeTest, FailsTheWholeRead) {
  EXPECT_THROW(HomeSummary::fromJson(obj(GetParam())), RecordFormatError) << GetParam();
}

// The team, roster row and table row here do have their ids, so they are read and the bad field
// inside them throws. Numbers in quotes are not converted: "3" for the wins fails just as "lots"
// for the treasury does.
INSTANTIATE_TEST_SUITE_P(Table, HomeSummaryWrongTypeTest,
                         ::testing::Values(R"({"rider":{"is_free_agent":"no"}})", R"({"rider":{"zrs":"600"}})",
                                           R"({"treasury":"lots"})", R"({"pouch":true})", R"({"wins":"3"})",
                                           R"({"division_id":1})", R"({"contract":{"seasons_remaining":"2"}})",
                                           R"({"team":{"id":"t","position":"1"}})",
                                           R"({"roster_row":{"team_id":"t","role":7}})",
                                           R"({"table":[{"team_id":"t","total_points":"1"}]})"));

}  // namespace
}  // namespace qor
