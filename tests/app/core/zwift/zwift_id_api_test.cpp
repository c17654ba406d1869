/*
 * Drives the process-wide ZwiftIdApi through a fake procedure caller and a virtual clock, checking
 * when a status is read again, shared, dropped or withheld. A test queues answers by procedure
 * name, runs the coroutine to its end with await, then judges the returned record, the recorded
 * calls and the revision counter. The API object outlives each test, so it is reset on both sides
 * and gets its hooks after the first reset. The last fixture goes through supabaseRpc and a
 * scripted HTTP client instead, to look at the request bodies.
 */
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/errors/zwift_claim_disputed.h"

#include "lib/backend/backend_errors.h"
#include "lib/base/log.h"
#include "lib/net/net_errors.h"
#include "tests/app/core/league/records/record_test_json.h"
#include "tests/app/core/backend/scripted_backend_fixture.h"

#include <QSignalSpy>

#include <deque>

using namespace std::chrono_literals;

namespace qor {
namespace {

using test::obj;

// PostgREST's code for an unknown function, with its 404. The API treats it apart from other
// errors: a status read stays out of the log, and a claim falls back to the setter.
backend::RestError notFound() {
  return backend::RestError(QStringLiteral("Could not find the function"), QStringLiteral("PGRST202"), QJsonValue(),
                            QJsonValue(), 404);
}

// A procedure caller that answers from queues per procedure and records every call.
class ZwiftIdApiTest : public test::VirtualTimeTest {
 protected:
  // One scripted reply. The gate, if set, is awaited first, then an error wins over the value; a
  // default Answer gives JSON null at once.
  struct Answer {
    QJsonValue value;
    std::exception_ptr error;
    std::optional<Completer<>> gate;
  };
  struct Call {
    QString procedure;
    QJsonObject params;
  };

  void SetUp() override {
    VirtualTimeTest::SetUp();
    api().resetForTesting();
    api().setSignedInUserId([this] { return user; });
    api().setRpc([this](QString p, QJsonObject params) { return fakeRpc(this, std::move(p), std::move(params)); });
  }
  void TearDown() override { api().resetForTesting(); }

  static ZwiftIdApi& api() { return ZwiftIdApi::instance(); }

  // A static coroutine taking the fixture as a parameter: parameters are copied into the coroutine
  // frame, while the captures of a lambda coroutine stay in the lambda and can be gone at
  // resumption.
  static QCoro::Task<QJsonValue> fakeRpc(ZwiftIdApiTest* self, QString procedure, QJsonObject params) {
    self->calls.append({procedure, params});
    auto& queue = self->answers[procedure];
    Answer a = queue.empty() ? Answer{} : queue.front();
    // The last answer stays and repeats: with A and B queued, calls get A, B, B. Replacing a lone
    // answer therefore takes a clear first.
    if (queue.size() > 1) queue.pop_front();
    if (a.gate) co_await *a.gate;
    if (a.error) std::rethrow_exception(a.error);
    co_return a.value;
  }

  void answer(const QString& procedure, QJsonValue value) { answers[procedure].push_back({std::move(value), {}, {}}); }
  template <class E>
  void fail(const QString& procedure, E error) {
    answers[procedure].push_back({{}, std::make_exception_ptr(std::move(error)), {}});
  }
  int callsTo(const QString& procedure) const {
    int n = 0;
    for (const auto& c : calls) n += c.procedure == procedure;
    return n;
  }
  template <class T>
  T await(QCoro::Task<T> task) {
    return test::run(std::move(task), &clock);
  }

  std::optional<QString> user = QStringLiteral("rider-1");
  QHash<QString, std::deque<Answer>> answers;
  QList<Call> calls;
};

const char* kVerified = R"({"status":"verified","zwift_id":42})";

// One queued answer serves all three reads. Loaded at 0 s, it is still served at 119 s and read
// again at 120 s; the forced ask then reads although the cache is brand new.
TEST_F(ZwiftIdApiTest, TheStatusIsCachedFor120Seconds) {
  answer("fn_my_zwift_status", obj(kVerified));
  EXPECT_EQ(await(api().myStatus())->zwiftId, 42);
  clock.advance(119s);
  EXPECT_TRUE(await(api().myStatus()));
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 1);
  clock.advance(1s);  // exactly 120 s old: read again
  EXPECT_TRUE(await(api().myStatus()));
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 2);
  EXPECT_TRUE(await(api().myStatus(true)));
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 3);
}

// A JSON string is no status object, yet the reply did arrive: its none is kept like a status,
// unlike the none of a failed call.
TEST_F(ZwiftIdApiTest, AnUnreadableStatusIsCachedToo) {
  answer("fn_my_zwift_status", QJsonValue(QStringLiteral("weird")));
  EXPECT_FALSE(await(api().myStatus()));
  EXPECT_FALSE(await(api().myStatus()));
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 1);
}

TEST_F(ZwiftIdApiTest, SignedOutThereIsNoStatusAndNoCall) {
  user.reset();
  EXPECT_FALSE(await(api().myStatus()));
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ZwiftIdApiTest, AnotherUsersCacheIsNotServed) {
  answer("fn_my_zwift_status", obj(kVerified));
  await(api().myStatus());
  user = QStringLiteral("rider-2");
  await(api().myStatus());
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 2);
}

TEST_F(ZwiftIdApiTest, ConcurrentAsksShareOneLoad) {
  Completer<> gate;
  answers["fn_my_zwift_status"].push_back({obj(kVerified), {}, gate});
  // QCoro tasks start running when called, so the first ask is already held at the gate when the
  // second arrives and joins it.
  auto a = api().myStatus();
  auto b = api().myStatus();
  gate.complete();
  EXPECT_TRUE(await(std::move(a)));
  EXPECT_TRUE(await(std::move(b)));
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 1);
}

TEST_F(ZwiftIdApiTest, ALoadOvertakenByInvalidateGivesNoneAndCachesNothing) {
  Completer<> gate;
  answers["fn_my_zwift_status"].push_back({obj(kVerified), {}, gate});
  auto a = api().myStatus();
  // The reply that arrives later is a good verified status, but it was asked for before the
  // invalidation, so it is neither returned nor stored.
  api().invalidate();
  gate.complete();
  EXPECT_FALSE(await(std::move(a)));
  answers["fn_my_zwift_status"].clear();
  answer("fn_my_zwift_status", obj(kVerified));
  EXPECT_TRUE(await(api().myStatus()));
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 2);
}

TEST_F(ZwiftIdApiTest, ALoadThatFinishesAfterSignOutGivesNone) {
  Completer<> gate;
  answers["fn_my_zwift_status"].push_back({obj(kVerified), {}, gate});
  auto a = api().myStatus();
  // The user is looked at again once the reply is in. Coming back as the same rider then shows
  // that nothing was stored under that ID.
  user.reset();
  gate.complete();
  EXPECT_FALSE(await(std::move(a)));
  user = QStringLiteral("rider-1");
  answers["fn_my_zwift_status"].clear();
  answer("fn_my_zwift_status", obj(kVerified));
  await(api().myStatus());
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 2);  // nothing was cached
}

TEST_F(ZwiftIdApiTest, FailuresGiveNoneAndAreLoggedUnlessTheProcedureIsMissing) {
  fail("fn_my_zwift_status", net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("refused")));
  LogCapture logs;
  EXPECT_FALSE(await(api().myStatus()));
  EXPECT_TRUE(logs.contains(u"[ZwiftIdApi] status failed: "));
  logs.clear();
  answers.clear();
  fail("fn_my_zwift_status", notFound());
  EXPECT_FALSE(await(api().myStatus()));
  EXPECT_TRUE(logs.lines().isEmpty());
  EXPECT_FALSE(await(api().myStatus()));  // a failure caches nothing
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 3);
}

TEST_F(ZwiftIdApiTest, InvalidateRaisesTheRevisionAndDropsTheCache) {
  answer("fn_my_zwift_status", obj(kVerified));
  await(api().myStatus());
  QSignalSpy spy(&zwiftStatusRevision(), &Notifier::changed);
  const int before = zwiftStatusRevision().value();
  api().invalidate();
  EXPECT_EQ(zwiftStatusRevision().value(), before + 1);
  EXPECT_EQ(spy.count(), 1);
  await(api().myStatus());
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 2);
}

TEST_F(ZwiftIdApiTest, ClaimInvalidatesBeforeAndAfter) {
  answer("fn_my_zwift_status", obj(kVerified));
  await(api().myStatus());
  answer("fn_claim_my_zwift_id", obj(R"({"result":"claimed","message":"Linked!","status":"pending","zwift_id":7})"));
  const int before = zwiftStatusRevision().value();
  const ZwiftClaimOutcome o = await(api().claim(7));
  EXPECT_EQ(o.message, "Linked!");
  EXPECT_EQ(o.status->zwiftId, 7);
  // One raise before the call and one after it. The status in the claim's answer does not fill the
  // cache, so the next ask goes to the backend.
  EXPECT_EQ(zwiftStatusRevision().value(), before + 2);
  EXPECT_EQ(calls.last().params, (QJsonObject{{"p_zwift_id", 7}}));
  await(api().myStatus());
  EXPECT_EQ(callsTo("fn_my_zwift_status"), 2);
}

// With nothing queued the caller gives JSON null, which the claim accepts. The key itself has to
// be sent: isNull() is false for a key that is absent.
TEST_F(ZwiftIdApiTest, RemovingSendsANullId) {
  await(api().claim(std::nullopt));
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].params.contains("p_zwift_id"));
  EXPECT_TRUE(calls[0].params.value("p_zwift_id").isNull());
}

// The setter's reply here is JSON null, so result and message come from the defaults for a given
// ID.
TEST_F(ZwiftIdApiTest, AnOlderBackendLinksThroughTheSetter) {
  fail("fn_claim_my_zwift_id", notFound());
  const ZwiftClaimOutcome o = await(api().claim(7));
  EXPECT_EQ(o.result, "claimed");
  EXPECT_EQ(o.message, "Zwift ID linked.");
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[1].procedure, "fn_set_my_zwift_id");
  EXPECT_EQ(calls[1].params, (QJsonObject{{"p_zwift_id", 7}}));
}

TEST_F(ZwiftIdApiTest, OtherClaimFailuresPassOnAfterInvalidating) {
  // An error with another code is not taken for a missing procedure, so the setter is left alone,
  // and the second raise happens even though the call throws.
  fail("fn_claim_my_zwift_id", backend::RestError(QStringLiteral("already linked to another rider"),
                                                  QStringLiteral("P0001"), QJsonValue(), QJsonValue(), 400));
  const int before = zwiftStatusRevision().value();
  EXPECT_THROW(await(api().claim(7)), backend::RestError);
  EXPECT_EQ(zwiftStatusRevision().value(), before + 2);
  EXPECT_EQ(callsTo("fn_set_my_zwift_id"), 0);

  answers.clear();
  fail("fn_claim_my_zwift_id", notFound());
  fail("fn_set_my_zwift_id", net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("x")));
  EXPECT_THROW(await(api().claim(7)), net::SocketError);
}

TEST_F(ZwiftIdApiTest, ReportSendsIdAndNoteThenInvalidates) {
  answer("fn_report_zwift_id", obj(R"({"result":"reported","message":"An admin will look."})"));
  const int before = zwiftStatusRevision().value();
  const ZwiftClaimOutcome o = await(api().report(42, QStringLiteral("It is mine")));
  EXPECT_TRUE(o.opensCheck());
  EXPECT_EQ(calls.last().params, (QJsonObject{{"p_zwift_id", 42}, {"p_note", "It is mine"}}));
  EXPECT_EQ(zwiftStatusRevision().value(), before + 1);
  fail("fn_report_zwift_id", net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("x")));
  // Drops the earlier success still at the front, so the next report meets the error. A failed
  // report raises the revision too.
  answers["fn_report_zwift_id"].pop_front();
  EXPECT_THROW(await(api().report(42, QString())), net::SocketError);
  EXPECT_EQ(zwiftStatusRevision().value(), before + 2);
}

// A disputed claim is a normal reply to the API; this wrapper turns it into an exception that
// carries the backend's message.
TEST_F(ZwiftIdApiTest, ClaimOrThrowFailsWhenACheckOpens) {
  answer("fn_claim_my_zwift_id", obj(R"({"result":"disputed","message":"We opened a check with the admins."})"));
  try {
    await(claimMyZwiftIdOrThrow(7));
    ADD_FAILURE() << "no failure";
  } catch (const ZwiftClaimDisputed& e) {
    EXPECT_EQ(e.message(), "We opened a check with the admins.");
  }
  answers.clear();
  answer("fn_claim_my_zwift_id", obj(R"({"result":"claimed"})"));
  EXPECT_NO_THROW(await(claimMyZwiftIdOrThrow(7)));
}

// The default caller over the real client: each procedure gets only its own parameters.
class ZwiftRpcTest : public test::ScriptedBackendTest {};

TEST_F(ZwiftRpcTest, SendsOnlyEachProceduresOwnParameters) {
  http->setHandler([](const net::HttpRequest&) { return test::ScriptedReply::json(200, QJsonObject{}); });
  // Holds more than any of the four procedures takes; p_user belongs to none of the bodies
  // compared below.
  const QJsonObject extra{{"p_zwift_id", 5}, {"p_note", "n"}, {"p_user", "someone-else"}};
  for (const char* p : {"fn_my_zwift_status", "fn_claim_my_zwift_id", "fn_set_my_zwift_id", "fn_report_zwift_id"})
    test::run(ZwiftIdApi::supabaseRpc(QString::fromLatin1(p), extra), &clock);
  const auto& sent = http->requests();
  ASSERT_EQ(sent.size(), 4);
  EXPECT_EQ(test::ScriptedHttpClient::jsonBody(sent[0]).toObject(), QJsonObject());
  EXPECT_EQ(test::ScriptedHttpClient::jsonBody(sent[1]).toObject(), (QJsonObject{{"p_zwift_id", 5}}));
  EXPECT_EQ(sent[2].url.path(), "/rest/v1/rpc/fn_set_my_zwift_id");
  EXPECT_EQ(test::ScriptedHttpClient::jsonBody(sent[3]).toObject(), (QJsonObject{{"p_zwift_id", 5}, {"p_note", "n"}}));
  // An unknown name is refused before a request is made, so the count stays at 4.
  try {
    test::run(ZwiftIdApi::supabaseRpc(QStringLiteral("fn_delete_everything"), extra), &clock);
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "not a Zwift ID RPC");
  }
  EXPECT_EQ(http->requests().size(), 4);
}

}  // namespace
}  // namespace qor
