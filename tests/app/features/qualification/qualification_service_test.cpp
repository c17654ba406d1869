/*
 * Runs the qualification and admin request services against a fake backend and checks both
 * directions: the procedure and arguments sent, and what comes back from each kind of answer. A
 * test first sets the answer for a procedure, then awaits the service call, then looks at the
 * result, the recorded request or the cache's change signal. Some answers of the wrong shape
 * become empty results and others become errors, and the tests fix which call does which. The last
 * test reads the demo league's data through the same services.
 */
#include "app/core/league/league_cache.h"
#include "app/features/qualification/qualification_api.h"
#include "lib/backend/backend_errors.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QSignalSpy>

namespace qor::test {
namespace {

// Gives a test its own LeagueCache, installed as the global instance while the test runs, so that
// change signals from one test cannot be counted in another.
class QualificationServiceTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
  }
  void TearDown() override {
    // The global pointer must be cleared here, because the cache is a member of this fixture and
    // is destroyed soon after; a pointer left behind would dangle.
    LeagueCache::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }
  // Returns the arguments of the latest call. When nothing was sent it returns a marker object
  // instead of an empty one, because {} is the expected value for fn_admin_pending_requests and a
  // call that never happened would otherwise pass.
  QJsonObject lastArgs(const QString& procedure) const {
    const auto sent = rpcRequests(procedure);
    return sent.isEmpty() ? QJsonObject{{"missing", true}} : sent.last().json().toObject();
  }

  // Awaits the task and requires an Error with this kind and message. Finishing normally is
  // recorded as a failure, and an exception of another type is not caught here, so GoogleTest
  // reports it against the test.
  template <class T>
  void expectStateError(QCoro::Task<T> task, const char* message) {
    try {
      await(std::move(task));
      ADD_FAILURE() << message << ": no failure";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), QStringLiteral("StateError"));
      EXPECT_EQ(e.message(), QString::fromLatin1(message));
    }
  }

  LeagueCache cache;
  SupabaseQualificationService qualification;
  SupabaseAdminRequestService admin;
};

TEST_F(QualificationServiceTest, EachOperationNamesItsProcedureAndParameters) {
  // One object serves all seven procedures since only the arguments matter here. The status is
  // there for the calls that insist on an object; the others make do with defaults.
  for (const char* fn : {"fn_team_qualification", "fn_division_step_up_status", "fn_request_division_step_up",
                         "fn_race_entry_eligibility", "fn_request_above_tier_entry", "fn_race_qualification",
                         "fn_decide_registration_request"})
    backend.setRpcResult(QString::fromLatin1(fn), json(R"({"status":"eligible"})"));
  backend.setRpcResult("fn_admin_pending_requests", QJsonValue::Null);
  // The ids differ from call to call, so swapped or mixed-up arguments show. Mind the order:
  // requestStepUp takes the season before the team, and decide takes the approval before the
  // request id.
  await(qualification.teamSummary("t1"));
  await(qualification.stepUpStatus("t2"));
  await(qualification.requestStepUp("s9", "t3"));
  await(qualification.eligibility("race1", "rider1", "t4"));
  await(qualification.requestEntry("race2", "rider2", "t5"));
  await(qualification.raceAwards("race3"));
  await(admin.listPending());
  await(admin.decide(false, "q7"));

  struct Case {
    const char* procedure;
    const char* args;
  } cases[] = {
      {"fn_team_qualification", R"({"p_team":"t1"})"},
      {"fn_division_step_up_status", R"({"p_team":"t2"})"},
      {"fn_request_division_step_up", R"({"p_team":"t3","p_season":"s9"})"},
      {"fn_race_entry_eligibility", R"({"p_team":"t4","p_race":"race1","p_rider":"rider1"})"},
      {"fn_request_above_tier_entry", R"({"p_team":"t5","p_race":"race2","p_rider":"rider2"})"},
      {"fn_race_qualification", R"({"p_race":"race3"})"},
      {"fn_admin_pending_requests", R"({})"},
      {"fn_decide_registration_request", R"({"p_request":"q7","p_approve":false,"p_notes":null})"},
  };
  for (const Case& c : cases) {
    // Objects compare by content, so key order is free but an extra or missing key fails. That is
    // why p_notes must be sent as an explicit null.
    EXPECT_EQ(lastArgs(QString::fromLatin1(c.procedure)), json(c.args).toObject()) << c.procedure;
  }
}

TEST_F(QualificationServiceTest, AnswersOfAnotherShape) {
  // The list does hold an object with balance 5, but it is not unwrapped: the summary comes back
  // untouched.
  backend.setRpcResult("fn_team_qualification", json(R"([{"balance":5}])"));
  EXPECT_TRUE(await(qualification.teamSummary("t1")).isUntouched());
  backend.setRpcResult("fn_division_step_up_status", QJsonValue::Null);
  EXPECT_FALSE(await(qualification.stepUpStatus("t1")).visible);
  // A step-up reply that is not an object gives an empty object rather than an error, so a caller
  // cannot count on a status being there.
  backend.setRpcResult("fn_request_division_step_up", json(R"("ok")"));
  EXPECT_TRUE(await(qualification.requestStepUp("s1", "t1")).isEmpty());
  backend.setRpcResult("fn_race_qualification", QJsonValue::Null);
  EXPECT_TRUE(await(qualification.raceAwards("r1")).isEmpty());

  // These two calls have no sensible default, since an invented answer would tell a team whether
  // it may enter. Any shape tried here that is not an object is an error naming the operation.
  backend.setRpcResult("fn_race_entry_eligibility", json("[1]"));
  expectStateError(qualification.eligibility("r", "p", "t"), "eligibility: unexpected response shape");
  backend.setRpcResult("fn_request_above_tier_entry", json("7"));
  expectStateError(qualification.requestEntry("r", "p", "t"), "requestEntry: unexpected response shape");
}

TEST_F(QualificationServiceTest, AwardsKeepTheLaterRowOfAResult) {
  backend.setRpcResult("fn_race_qualification",
                       json(R"([{"result_id":"a","team_id":"t1","team_name":"Alpine","points":10},
                                 "skip me",
                                 {"result_id":"b","team_id":"t2","points":4},
                                 {"result_id":"a","team_id":"t3","team_name":"Bravo","points":12}])"));
  const auto awards = await(qualification.raceAwards("r1"));
  // Four entries give two awards: the text is skipped, and the second row for "a" replaces the
  // first, so Bravo with 12 stands instead of Alpine with 10.
  ASSERT_EQ(awards.size(), 2);
  EXPECT_EQ(awards.value("a").teamName, QStringLiteral("Bravo"));
  EXPECT_EQ(awards.value("a").points, 12);
  EXPECT_EQ(awards.value("b").teamName, QStringLiteral("?"));
}

TEST_F(QualificationServiceTest, StepUpDropsTheTeamCacheOnlyWhenGranted) {
  // The spy counts the cache's change signals. It must exist before the first request, or a signal
  // from the refused step-up would be missed.
  QSignalSpy pings(&cache.changes(), &Notifier::changed);
  backend.rpcError("fn_request_division_step_up", 400, "P0001", "not enough points");
  EXPECT_THROW(await(qualification.requestStepUp("s1", "t1")), backend::RestError);
  EXPECT_EQ(pings.count(), 0);
  // This replaces the error set above, so the same call now succeeds and the count goes from 0 to
  // 1.
  backend.setRpcResult("fn_request_division_step_up", json(R"({"status":"stepped_up","to_division":"D2"})"));
  const QJsonObject answer = await(qualification.requestStepUp("s1", "t1"));
  EXPECT_EQ(answer.value("status").toString(), QStringLiteral("stepped_up"));
  EXPECT_EQ(pings.count(), 1);
}

// Backend errors pass through the services as RestError, for both a 400 and a 403. They are not
// turned into empty results as some odd shapes are.
TEST_F(QualificationServiceTest, RefusalsReachTheCaller) {
  backend.rpcError("fn_team_qualification", 400, "P0001", "not your team");
  EXPECT_THROW(await(qualification.teamSummary("t1")), backend::RestError);
  backend.rpcError("fn_request_above_tier_entry", 400, "P0001", "insufficient points");
  EXPECT_THROW(await(qualification.requestEntry("r", "p", "t")), backend::RestError);
  backend.rpcError("fn_admin_pending_requests", 403, "42501", "admins only");
  EXPECT_THROW(await(admin.listPending()), backend::RestError);
}

TEST_F(QualificationServiceTest, PendingListAndDecisionStatus) {
  backend.setRpcResult("fn_admin_pending_requests",
                       json(R"([{"request_id":"q1","race_id":"r1","team_id":"t1","rider_id":"p1",
                                 "race_name":"Hilly GP","team_name":"Alpine","rider_name":"Ann",
                                 "points_required":80,"team_balance":60,"requested_at":"2026-12-01T10:00:00Z"},
                                {"request_id":"q2","race_id":"r2","team_id":"t2","rider_id":"p2"}])"));
  const auto pending = await(admin.listPending());
  ASSERT_EQ(pending.size(), 2);
  EXPECT_EQ(pending[0].raceName, QStringLiteral("Hilly GP"));
  // The second row has just the four ids, which is enough for it to be listed.
  EXPECT_EQ(pending[1].requestId, QStringLiteral("q2"));
  backend.setRpcResult("fn_admin_pending_requests", json(R"([{"request_id":"q1","race_id":"r1","team_id":"t1",
                                                              "rider_id":"p1"}, 7])"));
  // One stray value fails the whole listing, unlike the awards and a team's events, where such
  // entries are skipped.
  EXPECT_THROW(await(admin.listPending()), RecordFormatError);

  // A text status from the backend is returned as it is. Without one the result follows the
  // decision sent: {} gives "approved" for true and "rejected" for false, and the number 5 counts
  // as no status.
  struct Case {
    const char* answer;
    bool approve;
    QString status;
  } cases[] = {
      {"{}", true, QStringLiteral("approved")},
      {"{}", false, QStringLiteral("rejected")},
      {"null", true, QStringLiteral("approved")},
      {R"({"status":5})", false, QStringLiteral("rejected")},
      {R"({"status":"approved_override"})", true, QStringLiteral("approved_override")},
  };
  for (const Case& c : cases) {
    backend.setRpcResult("fn_decide_registration_request", json(c.answer));
    EXPECT_EQ(await(admin.decide(c.approve, "q1")), c.status) << c.answer;
  }
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// What tools/run serves must read as these services expect.
TEST_F(QualificationServiceTest, TheDemoLeagueAnswersRead) {
  const FakeSeedResult seeded = loadFakeDemoLeague(backend);
  // Stops at once with the loader's own message, since the checks below would fail for unclear
  // reasons without the data.
  ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
  const QString team = QStringLiteral("30000000-0000-4000-8000-000000000001");
  EXPECT_EQ(await(qualification.teamSummary(team)).events.size(), 3);
  // Harbour Flyers ride in the top division; Stonebridge CC could step up into it.
  const StepUpStatus top = await(qualification.stepUpStatus(team));
  // A team in the top division has nowhere to go, so its status is hidden, yet it still names the
  // division the team is in.
  EXPECT_FALSE(top.visible);
  ASSERT_TRUE(top.fromDivision);
  EXPECT_EQ(top.fromDivision->name, QStringLiteral("World Tour"));
  const StepUpStatus status = await(qualification.stepUpStatus(QStringLiteral("30000000-0000-4000-8000-000000000007")));
  EXPECT_TRUE(status.visible);
  EXPECT_EQ(status.buttonLabel(), QStringLiteral("Step up to World Tour · 500 pts"));
  // The Division Cup admits the top division only: Harbour enters, a second-tier team is blocked.
  const QString divisionCup = QStringLiteral("71000000-0000-4000-8000-0000000009a5");
  EXPECT_EQ(await(qualification.eligibility(divisionCup, "rider", team)).status, EntryStatus::eligible);
  EXPECT_EQ(await(qualification.eligibility(divisionCup, "rider", QStringLiteral("30000000-0000-4000-8000-000000000005")))
                .status,
            EntryStatus::categoryBlocked);
  EXPECT_FALSE(await(qualification.requestEntry("race", "rider", team)).isApproved());
  const QList<PendingRequest> pending = await(admin.listPending());
  ASSERT_EQ(pending.size(), 2);
  EXPECT_FALSE(pending[1].canAfford());
  // Uses an id from the list just read, so this also shows that a listed request can be handed
  // back to decide.
  EXPECT_EQ(await(admin.decide(true, pending[0].requestId)), QStringLiteral("approved"));
}

}  // namespace
}  // namespace qor::test
