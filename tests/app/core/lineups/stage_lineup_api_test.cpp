#include "app/core/lineups/stage_lineup_api.h"
#include "tests/app/core/services/fake_backend_service_fixture.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class StageLineupApiTest : public FakeBackendServiceTest {};

TEST_F(StageLineupApiTest, MyStatusReadsTheRacingFlagOfTheStage) {
  signIn();
  const struct {
    const char* answer;
    std::optional<bool> racing;
  } cases[] = {
      {R"({"stage_id": "s1", "racing": true})", true},
      {R"([{"stage_id": "s1", "racing": false}])", false},
      {R"({"stage_id": "s1", "racing": "true"})", false},
      {"[]", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : cases) {
    backend.setRpcResult(QStringLiteral("fn_stage_my_status"), json(c.answer));
    const std::optional<MyStageStatus> status = await(SupabaseStageLineupApi::myStatus(QStringLiteral("s1")));
    EXPECT_EQ(status ? std::optional<bool>(status->racing) : std::nullopt, c.racing) << c.answer;
  }
  const QList<FakeRequest> sent = rpcRequests(QStringLiteral("fn_stage_my_status"));
  ASSERT_FALSE(sent.isEmpty());
  EXPECT_EQ(fakeParseJson(sent.last().body).toObject().value("p_stage").toString(), QStringLiteral("s1"));
}

TEST_F(StageLineupApiTest, MyStatusReadsTheSelectionAndSetAvailabilitySendsTheWireValue) {
  signIn();
  backend.setRpcResult(QStringLiteral("fn_stage_my_status"), json(R"({
    "stage_id": "s1", "racing": true, "can_answer": true, "closed": null,
    "team": {"team_id": "t1", "name": "Harbour Flyers"},
    "availability": {"status": "maybe"},
    "selection": {"slot": 3, "reserve": true, "race_role": "road_captain", "instructions": "Stay near"},
    "lineup": {"state": "locked", "max_starters": null}
  })"));
  const std::optional<MyStageStatus> status = await(SupabaseStageLineupApi::myStatus(QStringLiteral("s1")));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->teamId, QStringLiteral("t1"));
  EXPECT_TRUE(status->canAnswer);
  EXPECT_EQ(status->availability, StageAvailability::maybe);
  EXPECT_EQ(status->selection.slot, 3);
  EXPECT_TRUE(status->selection.reserve);
  EXPECT_EQ(status->selection.raceRole, RaceRole::roadCaptain);
  ASSERT_TRUE(status->lineup);
  EXPECT_EQ(status->lineup->state, LineupState::locked);
  EXPECT_EQ(status->lineup->maxStarters, 8);  // none given: eight
  backend.setRpcResult(QStringLiteral("fn_stage_my_status"), json(R"({"racing": true})"));
  EXPECT_FALSE(await(SupabaseStageLineupApi::myStatus(QStringLiteral("s1"))));  // no stage id: no status

  backend.setRpcResult(QStringLiteral("fn_set_stage_availability"), json("null"));
  await(SupabaseStageLineupApi::setAvailability(QStringLiteral("s1"), StageAvailability::no));
  await(SupabaseStageLineupApi::setAvailability(QStringLiteral("s1"), std::nullopt));
  const QList<FakeRequest> sent = rpcRequests(QStringLiteral("fn_set_stage_availability"));
  ASSERT_EQ(sent.size(), 2);
  const QJsonObject first = fakeParseJson(sent[0].body).toObject();
  EXPECT_EQ(first.value("p_stage").toString(), QStringLiteral("s1"));
  EXPECT_EQ(first.value("p_status").toString(), QStringLiteral("no"));
  EXPECT_TRUE(first.contains("p_note") && first.value("p_note").isNull());
  EXPECT_TRUE(fakeParseJson(sent[1].body).toObject().value("p_status").isNull());
}

}  // namespace
}  // namespace qor::test
