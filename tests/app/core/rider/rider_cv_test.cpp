/*
 * Loads a rider's CV through the fake backend and checks how loosely typed JSON becomes a RiderCv.
 * The test signs in, sets a canned RPC answer, awaits the load, then inspects both the request
 * that was sent and the parsed result. Unusable list entries are dropped one at a time, whereas an
 * answer without a rider id yields no CV at all.
 */
#include "app/core/rider/rider_cv.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class RiderCvApiTest : public FakeBackendServiceTest {};

TEST_F(RiderCvApiTest, ReadsThePartsTheHomeUsesLeniently) {
  signIn();
  backend.setRpcResult(QStringLiteral("fn_rider_cv"), json(R"({
    "rider_id": "r/1",
    "milestones": [{"key": "first_race_completed", "achieved_at": "2026-03-03T20:00:00Z"}, {"key": 7}, {"key": "__"}],
    "totals": {"stages": 4.9},
    "league": [{"results": [{"stage_id": "s1", "stage_number": "3", "division_position": 2, "jerseys": ["yellow", 1]}]}],
    "training": {"days": [{"day": "2026-03-30", "ctl": 50, "atl": "41.5"}, {"day": "not a day", "ctl": 1}]}
  })"));
  const std::optional<RiderCv> cv = await(SupabaseRiderCvApi::load(QStringLiteral("r/1")));
  ASSERT_TRUE(cv);
  EXPECT_EQ(fakeParseJson(rpcRequests(QStringLiteral("fn_rider_cv")).last().body).toObject().value("p_rider").toString(),
            QStringLiteral("r/1"));
  ASSERT_EQ(cv->milestones.size(), 2);
  EXPECT_EQ(cv->milestones[0].label(), QStringLiteral("First race"));
  EXPECT_EQ(cv->milestones[1].label(), QStringLiteral("Milestone"));
  // Numbers are read loosely: 4.9 is cut to 4, and below, the strings "3" and "41.5" are accepted
  // as numbers.
  EXPECT_EQ(cv->totalStages, 4);
  ASSERT_EQ(cv->league.size(), 1);
  EXPECT_EQ(cv->league[0].results[0].stageNumber, 3);
  EXPECT_EQ(cv->league[0].results[0].jerseys, QStringList{"yellow"});
  ASSERT_TRUE(cv->training);
  // The entry whose day does not parse is dropped whole, although its ctl is a valid number.
  ASSERT_EQ(cv->training->days.size(), 1);
  EXPECT_EQ(cv->training->days[0].atl, 41.5);
  EXPECT_EQ(CvMilestone{QStringLiteral("podium_finish")}.label(), QStringLiteral("Podium finish"));
  // No CV without its rider's id: an answer naming none is not taken for the asked rider's.
  for (const char* answer : {"null", R"({"totals": {"stages": 4}})"}) {
    backend.setRpcResult(QStringLiteral("fn_rider_cv"), json(answer));
    EXPECT_FALSE(await(SupabaseRiderCvApi::load(QStringLiteral("r1")))) << answer;
  }
}

}  // namespace
}  // namespace qor::test
