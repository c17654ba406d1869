/*
 * Runs the coach service against a fake backend function and checks how each kind of answer comes
 * back: as a reply, as a typed exception or as a general error. Each test sets the function's
 * answer first, then awaits the request, and some read the recorded request body afterwards.
 */
#include "app/core/account/ai_coach_service.h"

#include "lib/backend/backend_errors.h"
#include "lib/base/log.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor {
namespace {

class AiCoachTest : public test::FakeBackendServiceTest {
 protected:
  // The handler holds its own copies of body and status, because it runs after this call has
  // returned.
  void answer(const QJsonValue& body, int status = 200) {
    backend.onFunction("ai-coach",
                       [body, status](const test::FakeRequest&) { return test::FakeReply::json(body, status); });
  }
  // Needs at least one earlier request, as last() has nothing to return from an empty list.
  QJsonObject lastBody() { return backend.requestsTo("/functions/v1/ai-coach").last().json().toObject(); }
};

TEST_F(AiCoachTest, AReplyIsReadWithItsDefaults) {
  // The fractional token count 30.9 is expected as 30: cut off, not rounded to 31.
  answer(json(R"({"text":"Go early","input_tokens":12,"output_tokens":30.9,"cost_micro_usd":15})"));
  const auto reply = await(AiCoachService::instance().ask("scout", "Who?"));
  EXPECT_EQ(reply, (AiCoachReply{"Go early", 12, 30}));
  EXPECT_EQ(lastBody(), (QJsonObject{{"feature", "scout"}, {"prompt", "Who?"}}));

  // An empty object is still a valid reply, with every field at its default.
  answer(QJsonObject{});
  EXPECT_EQ(await(AiCoachService::instance().ask("scout", "Who?")), AiCoachReply{});
}

TEST_F(AiCoachTest, TheQuotaRefusalIsTypedInASuccessAndInAnErrorAnswer) {
  const QJsonValue quota = json(R"({"error":"quota_exceeded","spent_micro_usd":1200000,"cap_micro_usd":1000000})");
  // The same body must give the same exception whether it comes with a success status or with 429.
  for (int status : {200, 429}) {
    answer(quota, status);
    try {
      await(AiCoachService::instance().ask("scout", "x"));
      // Without this line a call that throws nothing would pass unnoticed.
      ADD_FAILURE() << "no failure for status " << status;
    } catch (const AiCoachQuotaExceeded& e) {
      EXPECT_EQ(e.spent(), 1200000);
      EXPECT_EQ(e.cap(), 1000000);
      EXPECT_EQ(e.toString(), "AiCoachQuotaExceeded(spent=1200000, cap=1000000)");
    }
  }
}

TEST_F(AiCoachTest, NotConfiguredArrivesTypedEvenAsErrorText) {
  answer(QJsonObject{{"error", "ai_not_configured"}});
  EXPECT_THROW(await(AiCoachService::instance().ask("scout", "x")), AiCoachNotConfigured);
  // Here the error arrives as a text reply with status 503, and must still be recognised by its
  // content.
  backend.onFunction("ai-coach", [](const test::FakeRequest&) {
    return test::FakeReply::text(R"({"error":"ai_not_configured"})", 503);
  });
  EXPECT_THROW(await(AiCoachService::instance().ask("scout", "x")), AiCoachNotConfigured);
}

TEST_F(AiCoachTest, OtherFailuresPassOn) {
  answer(QJsonObject{{"error", "model_down"}});
  try {
    await(AiCoachService::instance().ask("scout", "x"));
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "ai_coach_error: model_down");
  }
  // A JSON string instead of an object is reported as an unexpected response.
  answer(QJsonValue(QStringLiteral("plain")));
  try {
    await(AiCoachService::instance().ask("scout", "x"));
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "ai_coach_unexpected_response");
  }
  // The text is usable, but a cost that is not a number must make the whole call fail.
  answer(QJsonObject{{"text", "x"}, {"cost_micro_usd", "lots"}});
  EXPECT_ANY_THROW(await(AiCoachService::instance().ask("scout", "x")));

  // Starts capturing before the request, so that the line logged during the failure is seen.
  LogCapture log;
  backend.onFunction("ai-coach", [](const test::FakeRequest&) { return test::FakeReply::text("not json", 500); });
  try {
    await(AiCoachService::instance().ask("scout", "x"));
    ADD_FAILURE();
  } catch (const backend::FunctionError& e) {
    EXPECT_EQ(e.status(), 500);
  }
  EXPECT_TRUE(log.contains(u"[AiCoach] FunctionException: 500"));
}

TEST_F(AiCoachTest, ARaceSummaryAsksWithTwoLines) {
  answer(QJsonObject{{"text", "Well ridden"}});
  await(AiCoachService::instance().raceSummary(3, "Stage 4"));
  // The position 3 is written as P3, and both lines of the prompt end in a line break.
  EXPECT_EQ(lastBody(),
            (QJsonObject{{"feature", "race_summary"}, {"prompt", "Race: Stage 4\nMy finishing position: P3.\n"}}));
}

}  // namespace
}  // namespace qor
