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

}  // namespace
}  // namespace qor::test
