// The AI advice service over the real HTTP stack against the demo league:
// what reaches the procedures and the coach, what comes back, and how the
// coach's refusals and a hung request end.
#include "app/core/account/ai_coach_service.h"
#include "app/features/ai_recommend/services/ai_recommend_service.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>

namespace qor::test {
namespace {

// Drives the AI advice service from a signed-in account down to the HTTP requests the fake backend
// records. The fixture signs the manager in, coachBodies() reads back what was sent to the coach
// and setBudget() decides whether the coach will answer. Two tests check requests and replies of
// the two kinds of advice. The third is one long sequence in which budget, account and request
// count carry over from step to step, so its order has to stay.
const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kStage4 = QStringLiteral("40000000-0000-4000-8000-000000000004");

class AiRecommendServiceTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
  }
  void TearDown() override {
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Lists the bodies in the order they were sent. Requests the coach refused are in it too, so its
  // size counts attempts, not answers.
  QList<QJsonObject> coachBodies() const {
    QList<QJsonObject> out;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/functions/v1/ai-coach"))) out << r.json().toObject();
    return out;
  }
  // Replaces the whole settings table with one row. Amounts are in millionths of a US dollar, so a
  // cap of 5000000 is 5 dollars.
  void setBudget(bool configured, qint64 spent, qint64 cap) {
    backend.setTable(QStringLiteral("ai_coach_settings"),
                     QJsonArray{QJsonObject{{"configured", configured}, {"spent_micro_usd", spent}, {"cap_micro_usd", cap}}});
  }
  AiRecommendService& service() { return aiRecommendServiceProvider(); }
};

TEST_F(AiRecommendServiceTest, AStrategicQuestionSendsTheTeamAsItsRowsStandAndNothingElse) {
  const AiRecommendReply reply =
      await(service().strategicFor(QStringLiteral("Which division should I aim for?"), kTeam, QStringLiteral("Harbour Flyers")));
  EXPECT_TRUE(reply.text.startsWith(QStringLiteral("Stay in the World Tour"))) << reply.text.toStdString();
  EXPECT_EQ(reply.inputTokens, 212);
  EXPECT_EQ(reply.outputTokens, 96);
  const QList<QJsonObject> bodies = coachBodies();
  ASSERT_EQ(bodies.size(), 1);
  // QJsonObject returns its keys sorted, so the full list can be compared. An extra field, such as
  // a team id, would fail here.
  EXPECT_EQ(bodies[0].keys(), (QStringList{QStringLiteral("feature"), QStringLiteral("prompt")}));
  EXPECT_EQ(bodies[0].value("feature").toString(), QStringLiteral("strategic_recommendation"));
  // The figures fit together: the mix 2 + 1 + 1 + 1 + 1 + 1 gives the 7 classified riders. The
  // trailing line break is part of the prompt.
  EXPECT_EQ(bodies[0].value("prompt").toString(),
            QStringLiteral("Team: Harbour Flyers\nDivision: World Tour (tier 1)\nRoster: 7 riders, 7 classified\n"
                           "Specialty mix: classics\u00d72, climber\u00d71, sprinter\u00d71, baroudeur\u00d71, "
                           "puncher\u00d71, time_trialist\u00d71\nSalary committed: 7875 / 9000 cap\n\n"
                           "Question: Which division should I aim for?\n"));
  // The cap reads come before the roster read.
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_team_salary_cap")).size(), 1);
  EXPECT_EQ(tableRequests(QStringLiteral("team_riders")).size(), 1);
}

TEST_F(AiRecommendServiceTest, ALineupAsksWithTheTwoIdsAndTheProceduresRoster) {
  const AiRecommendReply reply = await(service().lineupFor(kStage4, kTeam));
  EXPECT_TRUE(reply.text.startsWith(QStringLiteral("1. Elin Novak"))) << reply.text.toStdString();
  // tokens() is input plus output, 459 here, the number the sheet's caption shows.
  EXPECT_EQ(reply.tokens(), 318 + 141);
  // The whole object is compared, so the call may carry these two ids and nothing more.
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_recommend_lineup_context")).last().json(),
            QJsonValue(QJsonObject{{"p_team", kTeam}, {"p_stage", kStage4}}));
  const QList<QJsonObject> bodies = coachBodies();
  ASSERT_EQ(bodies.size(), 1);
  EXPECT_EQ(bodies[0].value("feature").toString(), QStringLiteral("lineup_recommendation"));
  const QString prompt = bodies[0].value("prompt").toString();
  // The three riders cover a doubtful, an injured and an unmarked one; the last line ends after
  // the value. The closing rule is there because riders are marked.
  for (const QString& line :
       {QStringLiteral("Race: Royal Pump Room 8\n"), QStringLiteral("Stage types: team_time_trial\n"),
        QStringLiteral("Roster (7 riders):\n"), QStringLiteral("- Ben Ivanova \u2014 sprinter, form 54, value 428, DOUBTFUL\n"),
        QStringLiteral("- Felix Eriksen \u2014 classics, form 67, value 383, INJURED\n"),
        QStringLiteral("- Dario Gallo \u2014 puncher, form 18, value 403\n"),
        QStringLiteral("Never pick a rider marked INJURED or UNAVAILABLE; pick a DOUBTFUL rider only as a last resort.\n")})
    EXPECT_TRUE(prompt.contains(line)) << line.toStdString() << "\n" << prompt.toStdString();
  EXPECT_FALSE(prompt.contains(kTeam)) << "no ids reach the coach";
}

TEST_F(AiRecommendServiceTest, TheCoachsRefusalsAndAHungRequestReachTheCaller) {
  // Spent equals the cap: the budget counts as used up at the limit itself, not first beyond it.
  setBudget(true, 5000000, 5000000);
  try {
    await(service().lineupFor(kStage4, kTeam));
    ADD_FAILURE() << "a spent budget answered";
  } catch (const AiCoachQuotaExceeded& e) {
    EXPECT_EQ(e.spent(), 5000000);
    EXPECT_EQ(e.cap(), 5000000);
  }
  // Nothing is spent here, so the refusal can come from the missing configuration alone.
  setBudget(false, 0, 5000000);
  EXPECT_THROW(await(service().strategicFor(QStringLiteral("Sell?"), kTeam, QStringLiteral("Harbour Flyers"))),
               AiCoachNotConfigured);
  // Not the team's staff: the procedure's refusal, unchanged.
  signInAs("rider@demo.qorvane.test");
  try {
    await(service().lineupFor(kStage4, kTeam));
    ADD_FAILURE() << "a rider got the context";
  } catch (const Error& e) {
    // 42501 is PostgreSQL's code for insufficient privilege.
    EXPECT_EQ(e.code(), QStringLiteral("42501"));
  }
  // The two are the spent-budget and the unconfigured attempts above. The context is read first,
  // so its refusal ends the call before the coach is asked.
  EXPECT_EQ(coachBodies().size(), 2) << "the rider's request never reached the coach";

  // Signed out, the coach itself refuses.
  run(SupabaseService::client().auth().signOut());
  try {
    // Goes to the coach directly, because lineupFor() would first call the procedure and could
    // already fail there.
    await(AiCoachService::instance().ask(QStringLiteral("strategic_recommendation"), QStringLiteral("Question: x\n")));
    ADD_FAILURE() << "a signed-out user was answered";
  } catch (const backend::FunctionError& e) {
    EXPECT_EQ(e.status(), 401);
  }

  // A coach that never answers ends in a time-out on the app's clock.
  signInAs("manager@demo.qorvane.test");
  setBudget(true, 0, 5000000);
  // Holds back one reply, so the request stays open until releaseStalled().
  backend.stallReplies(QStringLiteral("/functions/v1/ai-coach"), 1);
  auto pending = service().lineupFor(kStage4, kTeam);
  bool timedOut = false;
  // Task and flag are parameters, which the coroutine frame keeps; captures would live just as
  // long as the lambda object. Errors other than a time-out pass on to run() below.
  const auto watch = [](QCoro::Task<AiRecommendReply> task, bool* out) -> QCoro::Task<> {
    try {
      co_await std::move(task);
    } catch (const TimeoutError&) {
      *out = true;
    }
  };
  auto watching = watch(std::move(pending), &timedOut);
  // The clock may not move before the request hangs at the coach, or the advance could be spent
  // before the time limit starts to run.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  // One second short of the limit nothing may happen; two more seconds bring it to one second past
  // the limit.
  clock.advance(kAiCoachTimeLimit - std::chrono::seconds(1));
  pumpEvents();
  EXPECT_FALSE(timedOut);
  clock.advance(std::chrono::seconds(2));
  run(std::move(watching));
  EXPECT_TRUE(timedOut);
  // The held reply is let go and worked off while the fixture still stands, after its caller has
  // given up.
  backend.releaseStalled();
  settle();
}

}  // namespace
}  // namespace qor::test
