/*
 * Calls the static functions of SupabaseStageLineupApi against a fake backend and checks both
 * directions: how RPC answers become typed values, and which parameters go out. Each test signs
 * in, plants an answer under an RPC name, awaits the call and then reads the result or the
 * recorded request. An answer has to be planted before the call that should receive it, and
 * planting another under the same name changes what later calls get. Short or misshapen answers
 * are part of the contract: they lead to defaults, an empty list or no value.
 */
#include "app/core/lineups/stage_lineup_api.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class StageLineupApiTest : public FakeBackendServiceTest {};

TEST_F(StageLineupApiTest, MyStatusReadsTheRacingFlagOfTheStage) {
  signIn();
  // The answer may be a bare object or a list holding one. The flag has to be a JSON boolean: the
  // string "true" still gives a status, but with racing false. An empty list and null give no
  // status at all.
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
    // Comparing optionals keeps "no status" apart from "not racing"; reading racing with a false
    // default would let the last two cases pass for the wrong reason.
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

  // Null is enough as an answer, since this part looks only at what was sent.
  backend.setRpcResult(QStringLiteral("fn_set_stage_availability"), json("null"));
  await(SupabaseStageLineupApi::setAvailability(QStringLiteral("s1"), StageAvailability::no));
  await(SupabaseStageLineupApi::setAvailability(QStringLiteral("s1"), std::nullopt));
  const QList<FakeRequest> sent = rpcRequests(QStringLiteral("fn_set_stage_availability"));
  ASSERT_EQ(sent.size(), 2);
  const QJsonObject first = fakeParseJson(sent[0].body).toObject();
  EXPECT_EQ(first.value("p_stage").toString(), QStringLiteral("s1"));
  EXPECT_EQ(first.value("p_status").toString(), QStringLiteral("no"));
  // An absent note travels as an explicit null, so the key must be present.
  EXPECT_TRUE(first.contains("p_note") && first.value("p_note").isNull());
  // Clearing the availability also sends null. A left-out key would read as undefined, for which
  // isNull() is false.
  EXPECT_TRUE(fakeParseJson(sent[1].body).toObject().value("p_status").isNull());
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

class StageLineupWritesTest : public FakeBackendServiceTest {};

TEST_F(StageLineupWritesTest, BoardSaveSubmitAndStartlistSendTheirParameters) {
  signIn();
  backend.setRpcResult(QStringLiteral("fn_team_stage_lineup"), json(R"({"stage_id":"s1","team_id":"t1"})"));
  const std::optional<LineupBoard> board = await(SupabaseStageLineupApi::board("s1", "t1"));
  ASSERT_TRUE(board);
  // The planted board has no team name, so this is the fallback text.
  EXPECT_EQ(board->teamName, QStringLiteral("Your team"));
  backend.setRpcResult(QStringLiteral("fn_team_save_lineup"), json(R"({"state":"draft","starters":1})"));
  const LineupSummary saved =
      await(SupabaseStageLineupApi::save("s1", "t1", QJsonArray{QJsonObject{{"rider_id", "a"}}}, true));
  EXPECT_EQ(saved.state, LineupState::draft);
  const QJsonObject sent = fakeParseJson(rpcRequests("fn_team_save_lineup").last().body).toObject();
  EXPECT_EQ(sent.value("p_team").toString(), QStringLiteral("t1"));
  EXPECT_EQ(sent.value("p_riders").toArray().size(), 1);
  // The last argument of save() travels as p_override.
  EXPECT_TRUE(sent.value("p_override").toBool());
  backend.setRpcResult(QStringLiteral("fn_team_submit_lineup"), json("[]"));  // a wrong shape: the default summary
  EXPECT_EQ(await(SupabaseStageLineupApi::submit("s1", "t1")).maxStarters, 8);
  backend.setRpcResult(QStringLiteral("fn_stage_startlist"),
                       json(R"([{"division_id":"d","team_id":"t","rider_id":"r","slot":1},{"team_id":"t"}])"));
  // The second entry has neither rider nor division and is dropped, so two entries give a list of
  // one.
  EXPECT_EQ(await(SupabaseStageLineupApi::startlist("s1")).size(), 1);
  backend.setRpcResult(QStringLiteral("fn_stage_startlist"), json("{}"));
  // An object where a list is expected counts as an empty startlist, not as an error.
  EXPECT_TRUE(await(SupabaseStageLineupApi::startlist("s1")).isEmpty());
}

}  // namespace
}  // namespace qor::test
