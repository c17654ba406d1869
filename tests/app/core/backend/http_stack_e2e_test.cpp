// The app's HTTP stack end to end: the backend client over the retrying,
// connection-reporting layers and real sockets, against the fake backend.
#include "app/core/backend/connection_status.h"
#include "app/core/backend/supabase_service.h"

#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "lib/net/net_errors.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/harness/test_helpers.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

// Sockets are real but time is not: a test waits for traffic with waitUntil and moves the timers
// itself with clock.advance, so delays are checked to the millisecond without being waited out.
class HttpStackTest : public test::VirtualTimeTest {
 protected:
  // The order matters: the status and prefs are installed before the client is built, and the
  // backend listens before its url is read, since the port is part of it.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    ConnectionStatus::setInstanceForTesting(&status);
    setPrefsForTesting(&prefs);
    ASSERT_TRUE(backend.listen());
    backend.setRpcResult(QStringLiteral("fn_standings_latest"), QJsonObject{{"rows", QJsonArray{}}});
    backend.setTable(QStringLiteral("riders"), QJsonArray{QJsonObject{{"id", "r1"}, {"name", "Ann"}}});
    SupabaseService::Options options;
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.secrets = &secrets;  // no transport given: the app's own stack
    test::run(SupabaseService::initializeWith(std::move(options)));
  }
  // The client goes first, while the prefs and the status object are still installed, and the
  // members they point to outlive all three calls.
  void TearDown() override {
    SupabaseService::resetForTesting();
    setPrefsForTesting(nullptr);
    ConnectionStatus::setInstanceForTesting(nullptr);
  }

  // Runs a task on real sockets; virtual time moves only when the test says so.
  template <class T>
  std::optional<T> finish(QCoro::Task<T> task, std::exception_ptr* error = nullptr) {
    // An empty result means the task threw. The exception goes to the caller who passed a pointer
    // for it; otherwise only the missing value tells.
    std::optional<T> out;
    try {
      out = test::run(std::move(task));
    } catch (...) {
      if (error) *error = std::current_exception();
    }
    return out;
  }

  // A QCoro task starts running when it is called, so the request is on its way before anyone
  // awaits the result. The tests below rely on this to watch a request in flight.
  QCoro::Task<QJsonValue> standings() {
    return SupabaseService::client().rpc(QStringLiteral("fn_standings_latest"), {{"p_division", "d1"}});
  }

  QCoro::Task<backend::RestResult> riders() {
    return SupabaseService::client().from(QStringLiteral("riders")).select().execute();
  }

  ConnectionStatus status;
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  test::FakeBackend backend;
};

TEST_F(HttpStackTest, ADroppedReadIsAnsweredByItsOneResendOnAFreshPool) {
  ASSERT_TRUE(finish(standings()));  // a kept-alive connection now exists
  const int connectionsBefore = backend.connectionCount();
  // The count of 1 drops only the next request, so the resend gets its answer.
  backend.dropBeforeHeaders(QStringLiteral("/rest/v1/rpc/fn_standings_latest"), 1);
  bool done = false;
  // Sets a flag when the call ends, so the test can see that it is still waiting. The lambda
  // captures nothing and takes its state as parameters: captures would die with the temporary
  // lambda while the coroutine is still suspended.
  auto task = [](QCoro::Task<QJsonValue> t, bool* d) -> QCoro::Task<QJsonValue> {
    auto v = co_await std::move(t);
    *d = true;
    co_return v;
  }(standings(), &done);
  // Counted while the request is in flight, so that one timer more than this can only be the wait
  // before the resend.
  const int timers = clock.pendingTimers();  // the stall timer is among them
  // Two requests: the one that opened the connection and the one being dropped.
  ASSERT_TRUE(test::waitUntil([&] { return backend.requestsTo("/rest/v1/rpc/fn_standings_latest").size() == 2; }));
  // The resend's 300 ms wait starts once the client has seen the drop.
  ASSERT_TRUE(test::waitUntil([&] { return clock.pendingTimers() == timers + 1; }));
  EXPECT_FALSE(done) << "the resend waits 300 ms";
  clock.advance(300ms);
  const auto answer = finish(std::move(task));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->isObject());
  // The first request, the dropped one and its resend.
  EXPECT_EQ(backend.requestsTo("/rest/v1/rpc/fn_standings_latest").size(), 3);
  EXPECT_GT(backend.connectionCount(), connectionsBefore) << "the resend went out on a new connection";
  EXPECT_FALSE(status.isOffline());
}

// A GET that meets a dead kept-alive connection: the drop is the stack's to
// handle (retire the pool, wait 300 ms, send once more), never libcurl's
// immediate resend on the same pool. `drops` requests are dropped.
TEST_F(HttpStackTest, ADroppedGetOnAReusedConnectionGoesOutAtMostTwice) {
  // With one drop the resend is answered; with two the resend is dropped as well, and the failure
  // must come out instead of a third try.
  struct Case {
    int drops;
    bool answered;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.drops);
    // Each round counts its requests from zero.
    backend.clearRequests();
    ASSERT_TRUE(finish(riders()));  // the pool's kept-alive connection now exists
    const int connectionsBefore = backend.connectionCount();
    backend.dropBeforeHeaders(QStringLiteral("/rest/v1/riders"), c.drops);
    bool done = false;
    std::exception_ptr error;
    // Catches inside the coroutine, so that done is set on failure as well and the error is kept
    // for the checks after the loop's last wait.
    auto task = [](QCoro::Task<backend::RestResult> t, bool* d, std::exception_ptr* e) -> QCoro::Task<bool> {
      try {
        co_await std::move(t);
      } catch (...) {
        *e = std::current_exception();
      }
      *d = true;
      co_return true;
    }(riders(), &done, &error);
    const int timers = clock.pendingTimers();
    ASSERT_TRUE(test::waitUntil([&] { return backend.requestsTo("/rest/v1/riders").size() == 2; }));
    // An unchanged count shows that no new connection was opened for this request, which is the
    // situation under test.
    EXPECT_EQ(backend.connectionCount(), connectionsBefore) << "the dropped request went out on the reused connection";
    ASSERT_TRUE(test::waitUntil([&] { return clock.pendingTimers() == timers + 1; }));
    EXPECT_FALSE(done) << "the resend waits 300 ms";
    EXPECT_EQ(backend.requestsTo("/rest/v1/riders").size(), 2) << "nothing resent before the wait";
    clock.advance(300ms);
    finish(std::move(task));
    EXPECT_TRUE(done);
    EXPECT_EQ(backend.requestsTo("/rest/v1/riders").size(), 3) << "the request went on the wire twice";
    EXPECT_GT(backend.connectionCount(), connectionsBefore) << "the resend went out on a new connection";
    if (c.answered) {
      EXPECT_FALSE(error) << "the resend is answered";
    } else {
      ASSERT_TRUE(error);
      EXPECT_THROW(std::rethrow_exception(error), net::SocketError) << "the second drop reaches the caller";
    }
    // Leaves no drop behind for the next round's first request, which has to succeed.
    backend.clearFaults();
  }
}

// A write may have taken effect before the connection broke, so repeating it could apply it twice;
// the error goes straight to the caller.
TEST_F(HttpStackTest, ADroppedWriteIsNotResentButTheNextRequestStartsFresh) {
  backend.dropBeforeHeaders(QStringLiteral("/rest/v1/riders"), 1);
  std::exception_ptr error;
  finish(SupabaseService::client().from(QStringLiteral("riders")).insert(QJsonObject{{"id", "r2"}}).execute(), &error);
  ASSERT_TRUE(error);
  EXPECT_THROW(std::rethrow_exception(error), net::SocketError);
  EXPECT_EQ(backend.requestsTo("/rest/v1/riders").size(), 1);
  // Taken after the failure, so any rise comes from the next request opening a connection of its
  // own.
  const int connections = backend.connectionCount();
  ASSERT_TRUE(finish(standings()));
  EXPECT_GT(backend.connectionCount(), connections);
}

TEST_F(HttpStackTest, AStalledReadIsReportedAfter15sAndItsAnswerRecovers) {
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_standings_latest"), 1);
  auto task = standings();
  // The clock may move only once the request has reached the backend and is held there.
  ASSERT_TRUE(test::waitUntil([&] { return backend.stalledCount() == 1; }));
  // Both sides of the limit: at 14,999 ms the app still counts as online, one millisecond later it
  // does not.
  clock.advance(15s - 1ms);
  EXPECT_FALSE(status.isOffline());
  clock.advance(1ms);
  EXPECT_TRUE(status.isOffline());
  // The stalled request was reported but not given up: its own late answer completes the task and
  // counts as one recovery.
  backend.releaseStalled();
  ASSERT_TRUE(finish(std::move(task)));
  EXPECT_FALSE(status.isOffline());
  EXPECT_EQ(status.recoveries().value(), 1);
}

// Even a 503 shows that the backend was reached, so the status stays online, and the single
// request shows that it was not resent.
TEST_F(HttpStackTest, AnErrorStatusIsAnAnswerNotAConnectionFailure) {
  backend.failWith(
      QStringLiteral("/rest/v1/rpc/fn_standings_latest"), 503,
      R"({"code":"PGRST002","message":"Could not query the database for the schema cache","details":null,"hint":null})",
      1);
  std::exception_ptr error;
  finish(standings(), &error);
  ASSERT_TRUE(error);
  EXPECT_FALSE(status.isOffline());
  EXPECT_EQ(backend.requestsTo("/rest/v1/rpc/fn_standings_latest").size(), 1);
  const auto& r = backend.lastRequest();
  EXPECT_EQ(r.header("apikey"), QByteArray("sb_publishable_test"));
  // Nobody is signed in, so the publishable key also stands as the bearer token.
  EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer sb_publishable_test"));
}

}  // namespace
}  // namespace qor
