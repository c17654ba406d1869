/*
 * Drives the pooled HTTP client, the wrapper that reports stalls and the app-resume hook over
 * scripted transports on virtual time. The factory set up in the fixture appends each new pool to
 * `pools`, and pool n takes its answers from `scripts[n]`, so `pools.size()` is one more than the
 * number of pools replaced. Tests fill the scripts before sending, since a scripted drop can be
 * handled while `send` is still running. Replies with a gate wait for a Completer, which fixes the
 * order in which overlapping requests finish.
 */
#include "app/core/backend/qor_http_client.h"
#include "app/core/backend/connection_reporting_client.h"
#include "app/core/backend/connection_status.h"

#include "lib/net/net_errors.h"
#include "tests/support/harness/scripted_http_client.h"
#include "tests/support/harness/test_helpers.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

using net::HttpRequest;
using test::ScriptedReply;

// The one failure in these tests that makes the client retire its pool; compare the TLS error and
// the 503 further down, which do not.
ScriptedReply reset() {
  return ScriptedReply::fail(net::SocketError(net::SocketError::Reason::ConnectionReset, QStringLiteral("reset")));
}

// The path is joined as text before QUrl parses it, so a `?x=1` in it becomes the query and not
// part of the path.
HttpRequest request(QByteArray method, QString path) {
  return HttpRequest::plain(std::move(method), QUrl(QStringLiteral("https://abc.example.co") + path));
}

// Every pool is a scripted client; `scripts[n]` answers the n-th pool's requests.
class QorHttpClientTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // The lambda uses `scripts` and `pools` through `this`, so both are declared before `client`
    // and are destroyed after it.
    client = std::make_unique<QorHttpClient>([this] {
      auto pool = std::make_shared<test::ScriptedHttpClient>();
      // Read before the `push_back`, so n is the position this pool is about to take; the handler
      // keeps its own copy of it.
      const int n = static_cast<int>(pools.size());
      pool->setHandler([this, n](const HttpRequest&) {
        // On a QHash `[]` inserts an empty list for an unknown key, so a pool without a script
        // falls through to the plain 200 below.
        auto& queue = scripts[n];
        if (queue.isEmpty()) return ScriptedReply::text(200, "ok");
        return queue.takeFirst();
      });
      pools.push_back(pool);
      return QorConnectionPool{pool};
    });
  }

  // A pool that was not made yet counts as 0 requests, so a test may ask about one without
  // checking first.
  int requestsOn(int pool) const { return pool < static_cast<int>(pools.size()) ? pools[pool]->requests().size() : 0; }

  QHash<int, QList<ScriptedReply>> scripts;
  std::vector<std::shared_ptr<test::ScriptedHttpClient>> pools;
  std::unique_ptr<QorHttpClient> client;
};

// Replacing the pool and sending again are separate steps: pool 1 exists before the clock moves,
// but its first request waits for a timer, with none at 299 ms and one at 300 ms.
TEST_F(QorHttpClientTest, DroppedReadIsSentOnceMoreOnAFreshPoolAfter300ms) {
  scripts[0] = {reset()};
  scripts[1] = {ScriptedReply::text(200, "second")};
  auto task = client->send(request("GET", "/rest/v1/riders?select=id"));
  EXPECT_EQ(pools.size(), 2u) << "the dead pool is retired at once";
  clock.advance(299ms);
  EXPECT_EQ(requestsOn(1), 0);
  clock.advance(1ms);
  EXPECT_EQ(requestsOn(1), 1);
  auto response = test::run(std::move(task), &clock);
  EXPECT_EQ(test::run(response.readAll()), QByteArray("second"));
  // The dropped request was the only one on pool 0, so nothing delays its close, and the close is
  // an ordinary one, not forced.
  EXPECT_EQ(pools[0]->closeCount(), 1);
  EXPECT_FALSE(pools[0]->lastCloseForced());
  EXPECT_EQ(client->livePoolCount(), 1);
}

TEST_F(QorHttpClientTest, ASecondDropOfTheResendReachesTheCaller) {
  scripts[0] = {reset()};
  scripts[1] = {reset()};
  EXPECT_THROW(test::run(client->send(request("GET", "/rest/v1/riders")), &clock), net::SocketError);
  // Summed over three pools because the second drop may bring a third one; wherever a further
  // resend went, it would show here.
  EXPECT_EQ(requestsOn(0) + requestsOn(1) + requestsOn(2), 2) << "a request is sent at most twice";
}

TEST_F(QorHttpClientTest, OnlyRequestsThatMayRetryAreResentButThePoolIsAlwaysRetired) {
  struct Case {
    const char* method;
    const char* path;
    HttpRequest::Kind kind;
    bool resent;
  };
  // A POST is resent only for a procedure on the read-only list. A GET outside the REST tables, as
  // to auth or functions, is not resent, and the lower-case "head" shows that the method's case
  // does not matter.
  const Case cases[] = {
      {"POST", "/rest/v1/rpc/fn_standings_latest", HttpRequest::Kind::Plain, true},
      {"POST", "/rest/v1/rpc/fn_claim_my_zwift_id", HttpRequest::Kind::Plain, false},
      {"POST", "/rest/v1/riders", HttpRequest::Kind::Plain, false},
      {"GET", "/auth/v1/user", HttpRequest::Kind::Plain, false},
      {"GET", "/functions/v1/ai-coach", HttpRequest::Kind::Plain, false},
      {"POST", "/storage/v1/object/team-assets/a.png", HttpRequest::Kind::Multipart, false},
      {"head", "/storage/v1/object/team-assets/a.png", HttpRequest::Kind::Plain, true},
      {"PATCH", "/rest/v1/riders?id=eq.1", HttpRequest::Kind::Plain, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    const int before = static_cast<int>(pools.size());
    // The newest pool is the one in use, at index `before - 1`. A drop there moves the client on
    // to index `before`, so the first case drops on pool 0 and the second on pool 1.
    scripts[before - 1] = {reset()};
    HttpRequest r = request(c.method, QString::fromLatin1(c.path));
    r.kind = c.kind;
    EXPECT_EQ(qorMayRetry(r), c.resent);
    bool failed = false;
    try {
      test::run(client->send(r), &clock);
    } catch (const net::SocketError&) {
      failed = true;
    }
    EXPECT_EQ(failed, !c.resent);
    EXPECT_EQ(static_cast<int>(pools.size()), before + 1);
    // The new pool has no script yet, so a resend gets the default 200. Without a resend it stays
    // unused until the next case sends on it.
    EXPECT_EQ(requestsOn(before), c.resent ? 1 : 0);
  }
}

TEST_F(QorHttpClientTest, RetryRuleComparesTheProcedureNameExactly) {
  // Pins the size of the list: adding or removing a procedure means changing this number too.
  EXPECT_EQ(qorReadOnlyProcedures().size(), 104);
  // The query is cut off before the name is compared. Upper case, a longer name or another method
  // than POST each rule the request out.
  EXPECT_TRUE(qorMayRetry(request("POST", "/rest/v1/rpc/fn_mail_list?x=1")));
  EXPECT_FALSE(qorMayRetry(request("POST", "/rest/v1/rpc/FN_MAIL_LIST")));
  EXPECT_FALSE(qorMayRetry(request("POST", "/rest/v1/rpc/fn_mail_list_extra")));
  EXPECT_FALSE(qorMayRetry(request("PUT", "/rest/v1/rpc/fn_mail_list")));
}

TEST_F(QorHttpClientTest, OtherFailuresPassThroughAndKeepThePool) {
  scripts[0] = {ScriptedReply::fail(net::TlsError(net::TlsError::Stage::Certificate, QStringLiteral("bad"))),
                ScriptedReply::text(503, "busy")};
  EXPECT_THROW(test::run(client->send(request("GET", "/rest/v1/a")), &clock), net::TlsError);
  // The 503 is the second entry of pool 0's script, so getting it proves the TLS failure left that
  // pool in use. A status such as 503 is an answer for the caller, not an exception.
  EXPECT_EQ(test::run(client->send(request("GET", "/rest/v1/a")), &clock).status, 503);
  EXPECT_EQ(pools.size(), 1u);
}

TEST_F(QorHttpClientTest, ARetiredPoolClosesOnlyAfterItsLastRequestHasHeaders) {
  Completer<> held;
  ScriptedReply slow = ScriptedReply::text(200, "slow");
  slow.gate = held;
  // Replies are taken in sending order, so the slow request must be sent first to get the gated
  // one.
  scripts[0] = {slow, reset()};
  auto inFlight = client->send(request("GET", "/rest/v1/slow"));
  auto dropped = client->send(request("GET", "/rest/v1/dropped"));
  EXPECT_EQ(pools.size(), 2u);
  EXPECT_EQ(pools[0]->closeCount(), 0) << "still carries a request";
  held.complete();
  // Completing the gate lets the slow answer's headers arrive, and pool 0 closes then without any
  // clock step. Closing it at the drop would have cut off a request that was still going well.
  EXPECT_EQ(pools[0]->closeCount(), 1);
  EXPECT_EQ(test::run(std::move(inFlight), &clock).status, 200);
  EXPECT_EQ(test::run(std::move(dropped), &clock).status, 200);
}

TEST_F(QorHttpClientTest, TwoDropsOnTheSameOldPoolRetireItOnlyOnce) {
  Completer<> held;
  ScriptedReply late = reset();
  late.gate = held;
  // Both copies wait on the same Completer, so a single `complete()` fails both requests.
  scripts[0] = {late, late};
  auto first = client->send(request("GET", "/rest/v1/a"));
  auto second = client->send(request("GET", "/rest/v1/b"));
  held.complete();  // both fail on pool 0; only the first retires it
  // When the second drop arrives, pool 0 is no longer the current one. Retiring by the drop alone
  // would discard the fresh pool 1 and make a third.
  EXPECT_EQ(pools.size(), 2u);
  EXPECT_EQ(test::run(std::move(first), &clock).status, 200);
  EXPECT_EQ(test::run(std::move(second), &clock).status, 200);
  EXPECT_EQ(requestsOn(1), 2) << "both resends use the fresh pool";
}

TEST_F(QorHttpClientTest, AfterCloseADropIsNotFollowedByAResend) {
  Completer<> held;
  ScriptedReply late = reset();
  late.gate = held;
  scripts[0] = {late};
  auto task = client->send(request("GET", "/rest/v1/a"));
  // Closing the client forces its pool shut even with a request under way. The late drop then goes
  // to the caller, with no new pool, and a later `send` is refused with its own error type.
  client->close();
  EXPECT_TRUE(pools[0]->lastCloseForced());
  held.complete();
  EXPECT_THROW(test::run(std::move(task), &clock), net::SocketError);
  EXPECT_EQ(pools.size(), 1u);
  EXPECT_THROW(test::run(client->send(request("GET", "/rest/v1/a")), &clock), net::ClosedClientError);
}

class ConnectionReportingClientTest : public QorHttpClientTest {
 protected:
  void SetUp() override {
    QorHttpClientTest::SetUp();
    // The wrapper takes over the client, so tests in this fixture send through `reporting`.
    // `status` is declared first because the wrapper holds a pointer to it.
    reporting = std::make_unique<ConnectionReportingClient>(std::move(client), &status);
  }
  ConnectionStatus status;
  std::unique_ptr<ConnectionReportingClient> reporting;
};

TEST_F(ConnectionReportingClientTest, AWatchedReadSlowerThan15sReportsAStallButAStorageDownloadDoesNot) {
  Completer<> held;
  ScriptedReply slow = ScriptedReply::text(200, "x");
  slow.gate = held;
  // Two copies, one for the download and one for the read, since both go to pool 0 and wait on the
  // same gate.
  scripts[0] = {slow, slow};
  auto download = reporting->send(request("GET", "/storage/v1/object/team-assets/big.png"));
  clock.advance(60s);
  EXPECT_FALSE(status.isOffline());
  auto read = reporting->send(request("GET", "/rest/v1/standings"));
  // The 15 s count from the read's own start, 60 s after the download began.
  clock.advance(15s);
  EXPECT_TRUE(status.isOffline());
  held.complete();
  EXPECT_FALSE(status.isOffline()) << "the answers bring it back";
  // Two answers arrive but only one return from offline is counted.
  EXPECT_EQ(status.recoveries().value(), 1);
  test::run(std::move(download), &clock);
  test::run(std::move(read), &clock);
}

TEST_F(ConnectionReportingClientTest, ARetriedReadAnsweringWithin15sNeverStalls) {
  scripts[0] = {reset()};
  auto task = reporting->send(request("GET", "/rest/v1/a"));
  // Passes both the 300 ms resend and the 15 s limit. The check for pending timers then shows that
  // the watch leaves none behind.
  clock.advance(20s);
  EXPECT_EQ(test::run(std::move(task), &clock).status, 200);
  EXPECT_FALSE(status.isOffline());
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(ConnectionReportingClientTest, FailuresAreReportedAfterTheResend) {
  // Both pools must drop: with one drop the resend answers and the status stays online, as in the
  // test before.
  scripts[0] = {reset()};
  scripts[1] = {reset()};
  EXPECT_THROW(test::run(reporting->send(request("GET", "/rest/v1/a")), &clock), net::SocketError);
  EXPECT_TRUE(status.isOffline());
}

// Watching is not the same rule as resending: a POST to a table is watched though it is never sent
// twice. Under auth the GET of the user is watched and the POST for a token is not.
TEST(ConnectionReportingWatchTest, WhichRequestsAreWatched) {
  EXPECT_TRUE(ConnectionReportingClient::watched(request("POST", "/rest/v1/rpc/fn_x")));
  EXPECT_TRUE(ConnectionReportingClient::watched(request("POST", "/rest/v1/riders")));
  EXPECT_TRUE(ConnectionReportingClient::watched(request("GET", "/auth/v1/user")));
  EXPECT_FALSE(ConnectionReportingClient::watched(request("POST", "/auth/v1/token")));
  EXPECT_FALSE(ConnectionReportingClient::watched(request("GET", "/functions/v1/ai-coach")));
  EXPECT_FALSE(ConnectionReportingClient::watched(request("GET", "/storage/v1/object/a/b")));
}

}  // namespace
}  // namespace qor

#include "app/core/backend/qor_http_resume_reset.h"

namespace qor {
namespace {

TEST_F(QorHttpClientTest, ResumingAfterBeingAwayStartsANewPoolButNotAfterInactive) {
  QorHttpResumeReset reset(client.get());
  reset.didChangeAppLifecycleState(AppLifecycleState::inactive);
  reset.didChangeAppLifecycleState(AppLifecycleState::resumed);
  EXPECT_EQ(pools.size(), 1u);
  // Hidden and paused both count as being away, and the inactive step on the way back must not
  // cancel that. Each round adds one pool, from 1 to 3.
  for (auto away : {AppLifecycleState::hidden, AppLifecycleState::paused}) {
    reset.didChangeAppLifecycleState(away);
    reset.didChangeAppLifecycleState(AppLifecycleState::inactive);
    reset.didChangeAppLifecycleState(AppLifecycleState::resumed);
  }
  EXPECT_EQ(pools.size(), 3u);
  // The first resume used up the time away, so a second one in a row changes nothing.
  reset.didChangeAppLifecycleState(AppLifecycleState::resumed);
  EXPECT_EQ(pools.size(), 3u);
}

}  // namespace
}  // namespace qor
