// The session's life: restore at start, refresh before use, the automatic
// refresh, shared refreshes and the keep-or-sign-out rules.
#include "lib/backend/auth_refresh_policy.h"
#include "lib/net/net_errors.h"
#include "tests/lib/backend/auth_test_support.h"

#include <gtest/gtest.h>

namespace qor::backend::test {
namespace {

using qor::test::ScriptedReply;

// The query is part of the path on purpose: a password sign-in posts to the same token endpoint
// with another grant type, and must not be counted as a refresh.
const QString kRefreshPath = QStringLiteral("/auth/v1/token?grant_type=refresh_token");

// Fixture for tests that steer a client by three things: replies scripted on `http`, time moved on
// `clock`, and the session kept in `store`. What the client announces is read back from `log`.
// Lifetimes are chosen against the 30 s margin under which a token is renewed before use: 3600 is
// fresh, 10 or 20 is due but still valid, -1 has already expired.
class AuthRefreshTest : public AuthTest {
 protected:
  // Signs in with a session that expires `expiresIn` from now, then forgets the events.
  std::unique_ptr<AuthClient> signedInClient(qint64 expiresIn = 3600) {
    auto client = makeClient();
    // The reply has to be queued before the sign-in runs. It gives both the lifetime and the
    // absolute expiry, computed from the same value, so the two agree for a negative `expiresIn`
    // as well.
    http.enqueue(ScriptedReply::json(200, sessionJson("access-old", "refresh-old", expiresIn, unixNow() + expiresIn)));
    run(client->signInWithPassword("rider@example.com", "pw", "amber-windmill"));
    // Drops the SignedIn event, so that tests can compare the whole event list with just what they
    // caused themselves.
    log.changes.clear();
    return client;
  }

  // Counts since the start of the test and is not reset between steps, so later checks state
  // running totals.
  int refreshes() const { return requestsTo(kRefreshPath); }

  // A failure below HTTP: no answer arrives, hence no status. The client reports it as a retryable
  // AuthError with status 0.
  static ScriptedReply socketFailure() {
    return ScriptedReply::fail(
        net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("Connection refused")));
  }
};

// A store whose reads fail, like a locked credential store.
class BrokenStore : public SecretStore {
 public:
  // The unreachable co_return makes this function a coroutine. The exception is therefore kept in
  // the task and reaches whoever awaits it, as with a real asynchronous store, instead of flying
  // out of the call itself.
  QCoro::Task<std::optional<QString>> read(QString) override {
    throw Error(QStringLiteral("KeychainException"), QStringLiteral("locked"));
    co_return std::nullopt;
  }
  // Writing and removing succeed, so whatever the test sees comes from the failed read alone.
  QCoro::Task<> write(QString, QString) override { co_return; }
  QCoro::Task<> remove(QString) override { co_return; }
};

// The first argument is the attempt counted from 0, the second a random number from 0 to 1. The
// expected values follow 400 ms · 2^n · (0.75 + 0.5 · random), so 0.5 gives the plain doubled
// delay.
TEST(AuthRefreshPolicy, BackoffDoublesWithQuarterJitter) {
  using auth_policy::retryDelay;
  EXPECT_EQ(retryDelay(0, 0.5), 400ms);
  EXPECT_EQ(retryDelay(0, 0.0), 300ms);
  // 400 · (0.75 + 0.4995) is 499.8 ms, and the fraction is cut off, not rounded.
  EXPECT_EQ(retryDelay(0, 0.999), 499ms);
  EXPECT_EQ(retryDelay(1, 0.5), 800ms);
  EXPECT_EQ(retryDelay(3, 0.5), 3200ms);
  // The upper edge of the jitter: 6400 ms · 1.25.
  EXPECT_EQ(retryDelay(4, 1.0), 8000ms);
}

// Two clients follow each other on the fixture's one store, which stands for two runs of the
// program. The inner scope destroys the first before the second is made, so the session can only
// come through the store.
TEST_F(AuthRefreshTest, SessionSurvivesARestart) {
  {
    auto first = makeClient();
    run(first->initialize());
    http.enqueue(sessionReply("access-1", "refresh-1"));
    run(first->signInWithPassword("rider@example.com", "pw", "amber-windmill"));
  }
  log.changes.clear();
  // Taken after the sign-in, so that a request made by the second client would show as a
  // difference.
  const int before = http.requests().size();

  auto second = makeClient();
  run(second->initialize());
  EXPECT_EQ(http.requests().size(), before) << "a fresh session is kept as it is";
  ASSERT_TRUE(second->currentSession());
  EXPECT_EQ(second->currentSession()->accessToken, "access-1");
  EXPECT_EQ(second->currentUser()->id, "user-1");
  ASSERT_EQ(log.events(), QList<AuthEvent>{AuthEvent::InitialSession});
  EXPECT_EQ(log.changes[0].session->refreshToken, "refresh-1");
  EXPECT_EQ(run(second->accessToken()), "access-1");
}

// A start without a session is still announced, so a listener waiting for InitialSession learns
// that the start is over. An empty token, not an exception, means that requests go out
// anonymously.
TEST_F(AuthRefreshTest, NoSavedSessionGivesInitialSessionWithoutSession) {
  auto client = makeClient();
  run(client->initialize());
  EXPECT_FALSE(client->currentUser());
  ASSERT_EQ(log.events(), QList<AuthEvent>{AuthEvent::InitialSession});
  EXPECT_FALSE(log.changes[0].session);
  EXPECT_EQ(run(client->accessToken()), QString());
  EXPECT_TRUE(http.requests().isEmpty());
}

// Two ways a start can fail to get its session. In both, initialize() must return normally and
// leave the client signed out; a value that cannot be parsed is also removed, so the next start
// does not meet it again.
TEST_F(AuthRefreshTest, UnreadableOrUnreachableSavedSessionStartsSignedOut) {
  run(store.write(kSessionKey, "{not json"));
  auto client = makeClient();
  run(client->initialize());
  EXPECT_FALSE(client->currentSession());
  EXPECT_FALSE(store.contents().contains(kSessionKey)) << "the broken value is dropped";

  BrokenStore broken;
  LogCapture logs;
  // Built by hand because it needs its own store. The store is passed as a pointer and so is
  // declared first, which makes it outlive the client. The event is read from lastEvent(), as
  // `log` is not subscribed here.
  AuthClient locked(config(), &broken);
  run(locked.initialize());
  EXPECT_FALSE(locked.currentSession());
  ASSERT_TRUE(locked.lastEvent());
  EXPECT_EQ(locked.lastEvent()->event, AuthEvent::InitialSession);
  EXPECT_TRUE(logs.contains(u"[Auth] could not read the saved session, starting signed out"));
}

// A session stored without its user (by an earlier build) could never be
// renewed nor end: the start goes signed out, and the stored one goes.
TEST_F(AuthRefreshTest, ASavedSessionWithoutAUserEndsCleanlyAtStart) {
  QJsonObject s = sessionJson("access-old", "refresh-old", 3600, unixNow() + 3600);
  // Replaces the whole user object with one that has an email but no id. The tokens stay valid for
  // an hour, so expiry cannot be what ends this session.
  s.insert("user", QJsonObject{{"email", "rider@example.com"}});
  run(store.write(kSessionKey, QString::fromUtf8(QJsonDocument(s).toJson(QJsonDocument::Compact))));
  auto client = makeClient();
  run(client->initialize());
  EXPECT_FALSE(client->currentSession());
  ASSERT_EQ(log.events(), QList<AuthEvent>{AuthEvent::InitialSession});
  EXPECT_FALSE(log.changes[0].session) << "signed out from the start: the sign-in page";
  EXPECT_FALSE(store.contents().contains(kSessionKey)) << "the stored session is removed";
  EXPECT_TRUE(http.requests().isEmpty());
  // Two hours go well past the stored expiry and many ticks of the automatic refresh. A client
  // that still held the session would send a request in that time.
  clock.advance(std::chrono::hours(2));
  EXPECT_TRUE(http.requests().isEmpty()) << "nothing to renew";
}

// The saved session is announced first and renewed afterwards, so the start does not hide a known
// user behind a network call. The new refresh token has to reach the store, because the old one
// has been used up by the exchange.
TEST_F(AuthRefreshTest, ExpiredSavedSessionIsAnnouncedThenRefreshedAndTheRefreshTokenRotates) {
  saveSession("access-old", "refresh-old", -60s);
  http.enqueue(sessionReply("access-new", "refresh-new"));
  auto client = makeClient();
  run(client->initialize());

  ASSERT_EQ(log.events(), (QList<AuthEvent>{AuthEvent::InitialSession, AuthEvent::TokenRefreshed}));
  EXPECT_EQ(log.changes[0].session->accessToken, "access-old") << "announced even though expired";
  ASSERT_EQ(refreshes(), 1);
  EXPECT_EQ(qor::test::ScriptedHttpClient::jsonBody(http.last()).toObject(),
            (QJsonObject{{"refresh_token", "refresh-old"}}));
  // A refresh is authorised by the project key. The expired access token is not sent along; the
  // refresh token in the body identifies the session.
  EXPECT_EQ(http.last().headers.valueOr("Authorization"), "Bearer " + kKey.toUtf8());
  EXPECT_EQ(storedSession()->value("refresh_token").toString(), "refresh-new");
  EXPECT_EQ(run(client->accessToken()), "access-new");
}

// 25 s is not yet expired, but under the 30 s margin, so initialize() treats it like an expired
// session.
TEST_F(AuthRefreshTest, SessionExpiringWithin30sIsRefreshedAtStart) {
  saveSession("access-old", "refresh-old", 25s);
  http.enqueue(sessionReply("access-new", "refresh-new"));
  auto client = makeClient();
  run(client->initialize());
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(client->currentSession()->accessToken, "access-new");
}

// accessToken() decides on each call whether the token lasts long enough. With 100 s left it
// answers without a request; with 25 s left it refreshes first, and the caller gets the new token.
TEST_F(AuthRefreshTest, ExpiringTokenIsRefreshedBeforeTheNextRequest) {
  auto client = signedInClient(100);
  EXPECT_EQ(run(client->accessToken()), "access-old");
  EXPECT_EQ(run(client->accessToken()), "access-old") << "handing out the token leaves it in place";
  EXPECT_EQ(client->currentSession()->accessToken, "access-old");
  EXPECT_EQ(refreshes(), 0);

  clock.advance(75s);  // 25 s left
  http.enqueue(sessionReply("access-new", "refresh-new"));
  EXPECT_EQ(run(client->accessToken()), "access-new");
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::TokenRefreshed});
  // The renewed token must also be in the store, or a restart would bring back the replaced one.
  EXPECT_EQ(storedSession()->value("access_token").toString(), "access-new");

  // The provider hands out the same token.
  AccessTokenProvider provider = client->tokenProvider();
  EXPECT_EQ(run(provider()), "access-new");
}

// Four callers ask while one refresh is under way, by three different entrances. A refresh token
// is replaced when it is used, so a second parallel request would present a token that is already
// spent.
TEST_F(AuthRefreshTest, ConcurrentRefreshesShareOneRequest) {
  auto client = signedInClient(10);
  Completer<> gate;
  ScriptedReply held = sessionReply("access-new", "refresh-new");
  // The reply is held back until the gate completes, which keeps the refresh in flight while the
  // other callers arrive.
  held.gate = gate;
  http.enqueue(std::move(held));

  // The tasks start running when called, not when awaited, so all four have joined the refresh
  // before the count below is taken.
  auto a = client->accessToken();
  auto b = client->accessToken();
  auto c = client->refreshSession();
  auto d = client->tokenProvider()();
  // Checked before the gate opens: later the callers could also have been served one after the
  // other from the new session.
  EXPECT_EQ(refreshes(), 1);
  gate.complete();

  EXPECT_EQ(run(std::move(a)), "access-new");
  EXPECT_EQ(run(std::move(b)), "access-new");
  EXPECT_EQ(run(std::move(c)).refreshToken, "refresh-new");
  EXPECT_EQ(run(std::move(d)), "access-new");
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::TokenRefreshed});
}

// A 503 says nothing about the session, so the client retries for a while, then gives the caller
// an error and keeps the session for later.
TEST_F(AuthRefreshTest, RetryableFailureKeepsTheSessionAndRetriesWithinOneTick) {
  auto client = signedInClient(-1);  // already expired
  http.setHandler([](const net::HttpRequest&) { return errorReply(503, "", "Service Unavailable"); });
  // Measured on the test clock, which the waits between retries move on, so the test itself does
  // not take seconds.
  const Micros started = clock.monotonic();
  try {
    run(client->accessToken());
    // Without FAIL() a call that returns normally would skip the catch block, and its checks would
    // pass unnoticed.
    FAIL() << "an expired token whose refresh failed must not be used";
  } catch (const AuthError& e) {
    EXPECT_TRUE(e.isRetryable());
    EXPECT_EQ(e.status(), 503);
  }
  const Micros spent = clock.monotonic() - started;
  EXPECT_LT(spent, Micros(10s)) << "retries stay within one tick";
  // With no jitter the requests go out at 0, 0.4, 1.2, 2.8 and 6.0 s, and the next would come at
  // 12.4 s, too late. With the shortest delays they go out at 0, 0.3, 0.9, 2.1, 4.5 and 9.3 s,
  // which makes the six.
  EXPECT_GE(refreshes(), 4);  // 400 ms·2^n with ±25 %: 4 to 6 attempts fit into 10 s
  EXPECT_LE(refreshes(), 6);
  EXPECT_TRUE(client->currentSession()) << "a retryable failure keeps the session";
  EXPECT_TRUE(storedSession());
  EXPECT_FALSE(log.events().contains(AuthEvent::SignedOut));
}

// With 20 s left a refresh is due and gets tried. Its retries take less than 10 s, so the old
// token is still valid when they give up, and the caller gets it instead of an error.
TEST_F(AuthRefreshTest, RetryableFailureWhileTheTokenIsStillValidServesTheOldToken) {
  auto client = signedInClient(20);
  http.setHandler([](const net::HttpRequest&) { return socketFailure(); });
  EXPECT_EQ(run(client->accessToken()), "access-old");
  EXPECT_TRUE(client->currentSession());
}

// Status 0 marks a failure without an HTTP answer. The message keeps the socket's own reason, so
// callers can tell a lost connection from a server error.
TEST_F(AuthRefreshTest, TransportFailureBecomesARetryableErrorNamingTheSocketFailure) {
  auto client = signedInClient(-1);
  http.setHandler([](const net::HttpRequest&) { return socketFailure(); });
  try {
    run(client->accessToken());
    FAIL();
  } catch (const AuthError& e) {
    EXPECT_EQ(e.status(), 0);
    EXPECT_TRUE(e.isRetryable());
    EXPECT_TRUE(e.message().contains("ClientException with SocketException: Connection refused"));
  }
}

// Both kinds of retryable failure, a dead connection and a 5xx answer, are passed over within one
// call. The caller and the listeners see only the success of the third request.
TEST_F(AuthRefreshTest, RetryThatSucceedsRefreshes) {
  auto client = signedInClient(-1);
  http.enqueue(socketFailure());
  http.enqueue(errorReply(502, "", "Bad Gateway"));
  http.enqueue(sessionReply("access-new", "refresh-new"));
  EXPECT_EQ(run(client->accessToken()), "access-new");
  EXPECT_EQ(refreshes(), 3);
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::TokenRefreshed});
}

// The opposite of a retryable failure: the auth server itself says that the refresh token is
// unknown. Trying again cannot help, so memory and store are both cleared and the waiting caller
// gets the error.
TEST_F(AuthRefreshTest, FatalFailureSignsOut) {
  auto client = signedInClient(-1);
  http.enqueue(errorReply(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found"));
  try {
    run(client->accessToken());
    FAIL();
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "refresh_token_not_found");
  }
  EXPECT_EQ(refreshes(), 1) << "no retry after a refusal";
  EXPECT_FALSE(client->currentSession());
  EXPECT_FALSE(storedSession());
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedOut});
  EXPECT_TRUE(log.changes[0].sessionRefused) << "the backend ended it, not the user";
  EXPECT_EQ(run(client->accessToken()), QString()) << "signed out: anonymous from now on";
}

// Only the auth server's own refusal ends the session: a 4xx answer that does
// not carry its error code (someone else's page or answer) keeps the session,
// and the refresh is tried again later as after a 5xx.
TEST_F(AuthRefreshTest, AFourHundredAnswerThatIsNotTheAuthServersRefusalKeepsTheSession) {
  // The decision rests on status and code together. A code of the right shape is not enough
  // ("forbidden" with 403), and neither is a known code under the wrong status
  // (refresh_token_not_found with 404).
  const struct {
    const char* what;
    ScriptedReply reply;
  } cases[] = {
      {"a proxy's 403 page", ScriptedReply::text(403, "<html><body><h1>403 Forbidden</h1></body></html>")},
      {"a proxy's 407 page", ScriptedReply::text(407, "<html><body>Proxy Authentication Required</body></html>")},
      {"a 404 page", ScriptedReply::text(404, "<!DOCTYPE html><title>Not Found</title>")},
      {"the gateway's refusal of the key", ScriptedReply::json(401, QJsonObject{{"message", "Invalid API key"}})},
      {"a body whose error is no code", ScriptedReply::json(403, QJsonObject{{"error", "Forbidden"}})},
      {"a proxy's 404 in JSON", ScriptedReply::json(404, QJsonObject{{"error", "not_found"}})},
      {"a proxy's 407 in JSON", ScriptedReply::json(407, QJsonObject{{"error", "proxy_auth_required"}})},
      {"a proxy's 413 in JSON", ScriptedReply::json(413, QJsonObject{{"error", "payload_too_large"}})},
      {"a gateway's 403 in JSON", ScriptedReply::json(403, QJsonObject{{"error", "forbidden"}})},
      {"a gateway's 401 in JSON", ScriptedReply::json(401, QJsonObject{{"code", "unauthorized"}})},
      {"a refresh refusal's code with a status the auth server does not give it",
       errorReply(404, "refresh_token_not_found", "Not Found")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto client = signedInClient(-1);
    const ScriptedReply reply = c.reply;
    // Set after the sign-in, which needs its own reply. A handler answers any number of requests,
    // so the retries get the same answer however many there are.
    http.setHandler([reply](const net::HttpRequest&) { return reply; });
    // The call throws because the token has expired, not because the session is over; the checks
    // below tell the two apart.
    EXPECT_THROW(run(client->accessToken()), AuthError);
    EXPECT_TRUE(client->currentSession()) << "the session stands";
    EXPECT_TRUE(storedSession());
    EXPECT_FALSE(log.events().contains(AuthEvent::SignedOut));

    // Later, with the auth server answering, the same session is renewed.
    http.setHandler([](const net::HttpRequest&) { return sessionReply("access-new", "refresh-new"); });
    // Waits out the longest pause that failed refreshes can lead to, so that backing off no longer
    // holds the next attempt back.
    clock.advance(auth_policy::kFailedRefreshWaitCap);
    EXPECT_EQ(run(client->accessToken()), "access-new");
    // Takes the handler off, so that the next case's sign-in is answered by the reply it queues.
    http.setHandler({});
  }
}

// The auth client's log names a failure by its status and code: a server
// that echoes what it was sent (a token among it) never puts it in the log.
TEST_F(AuthRefreshTest, TheLogNamesTheStatusAndCodeNotTheServersText) {
  LogCapture logs;
  auto client = signedInClient(-1);
  http.enqueue(errorReply(400, "refresh_token_not_found", "Invalid Refresh Token: refresh-old"));
  EXPECT_THROW(run(client->accessToken()), AuthError);
  EXPECT_TRUE(logs.contains(u"[Auth] refresh failed, signing out: HTTP 400 refresh_token_not_found"));
  EXPECT_FALSE(logs.contains(u"refresh-old"));
  EXPECT_FALSE(logs.contains(u"Invalid Refresh Token"));

  // The same capture runs on. This answer has no code, so the log line ends after the status, and
  // the server's text is still left out.
  auto second = signedInClient(-1);
  http.setHandler([](const net::HttpRequest&) { return errorReply(503, "", "upstream said: refresh-old"); });
  EXPECT_THROW(run(second->accessToken()), AuthError);
  EXPECT_TRUE(logs.contains(u"[Auth] refresh failed, keeping the session and backing off: HTTP 503"));
  EXPECT_FALSE(logs.contains(u"refresh-old"));

  // The code itself comes from the body: what has no code's shape is left out.
  const struct {
    const char* what;
    ScriptedReply reply;
    QString secret;
  } bodies[] = {
      {"a token in the error", ScriptedReply::json(400, QJsonObject{{"error", "bad refresh token refresh-old"}}),
       QStringLiteral("refresh-old")},
      {"a line feed in the code",
       ScriptedReply::json(400, QJsonObject{{"code", "x\n[Auth] signed in as admin"}, {"message", "no"}}),
       QStringLiteral("signed in as admin")},
      {"an overlong code", ScriptedReply::json(400, QJsonObject{{"code", QString(200, QLatin1Char('a'))}}),
       QString(200, QLatin1Char('a'))},
  };
  for (const auto& b : bodies) {
    SCOPED_TRACE(b.what);
    // A fresh capture for each case, so that lines from earlier cases cannot satisfy the check
    // below.
    LogCapture bodyLogs;
    auto client = signedInClient(-1);
    const ScriptedReply reply = b.reply;
    http.setHandler([reply](const net::HttpRequest&) { return reply; });
    EXPECT_THROW(run(client->accessToken()), AuthError);
    // Looks for a complete line, not for a part of one: nothing may follow "HTTP 400", not even a
    // shortened or cleaned-up piece of the code.
    EXPECT_TRUE(
        bodyLogs.lines().contains(QStringLiteral("[Auth] refresh failed, keeping the session and backing off: HTTP 400")))
        << bodyLogs.lines().join(u'|').toStdString();
    EXPECT_FALSE(bodyLogs.contains(b.secret));
    http.setHandler({});
  }
}

// The backend refused tokens of requests in flight: one refresh serves every
// refusal of the session's token, a late refusal of the token that refresh
// replaced gets the new one without another, and a token of no current
// session gets nothing to send again with.
TEST_F(AuthRefreshTest, RefusalsOfTheTokenShareOneRefresh) {
  // The token has an hour left, so the clock gives no reason to refresh. What happens below is
  // caused by the refusals.
  auto client = signedInClient();
  Completer<> gate;
  ScriptedReply held = sessionReply("access-new", "refresh-new");
  held.gate = gate;
  http.enqueue(std::move(held));

  // The caller names the token that was refused. Comparing it with the session's own tells whether
  // a refresh is needed, has already happened, or would be of no use.
  auto a = client->tokenAfterRefusal(QStringLiteral("access-old"));
  auto b = client->refusedTokenHandler()(QStringLiteral("access-old"));
  EXPECT_EQ(refreshes(), 1);
  gate.complete();
  EXPECT_EQ(run(std::move(a)), "access-new");
  EXPECT_EQ(run(std::move(b)), "access-new");

  // This token has been replaced by now. Refreshing again would waste the new one, so the caller
  // simply gets the current token.
  EXPECT_EQ(run(client->tokenAfterRefusal(QStringLiteral("access-old"))), "access-new");
  EXPECT_EQ(run(client->tokenAfterRefusal(QStringLiteral("someone-elses"))), QString());
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::TokenRefreshed});

  // After a sign-out nothing is refreshed and nothing is sent again.
  run(client->signOut());
  // Even the token that was current until the sign-out gets an empty answer, so a late refusal
  // cannot bring the session back.
  EXPECT_EQ(run(client->tokenAfterRefusal(QStringLiteral("access-new"))), QString());
  EXPECT_EQ(refreshes(), 1);
  EXPECT_FALSE(log.changes.last().sessionRefused) << "the user signed out";
}

TEST_F(AuthRefreshTest, ARefusedTokenWhoseRefreshIsRefusedEndsTheSession) {
  struct Case {
    const char* name;
    ScriptedReply refresh;
    bool endsSession;
  };
  // The codes that end the session come with 400, 401 or 403. The older form has no "code" field
  // and is known by "invalid_grant" in "error"; "forbidden" in that same field, in the last case,
  // does not count.
  const Case cases[] = {
      {"unknown refresh token",
       errorReply(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found"), true},
      {"session not found", errorReply(401, "session_not_found", "Session not found"), true},
      {"session expired", errorReply(403, "session_expired", "Session expired"), true},
      {"bad token", errorReply(403, "bad_jwt", "invalid JWT"), true},
      {"banned user", errorReply(403, "user_banned", "User is banned"), true},
      {"the older refusal",
       ScriptedReply::json(400, QJsonObject{{"error", "invalid_grant"}, {"error_description", "Invalid Refresh Token"}}),
       true},
      {"backend unavailable", errorReply(503, "", "Service Unavailable"), false},
      {"a proxy's JSON refusal", ScriptedReply::json(403, QJsonObject{{"error", "forbidden"}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = signedInClient();
    http.setHandler([reply = c.refresh](const net::HttpRequest&) { return reply; });
    // Throws even where the session is kept. Unlike accessToken(), this call cannot fall back on
    // the old token while the clock still allows it, since the backend has just refused that
    // token.
    EXPECT_THROW(run(client->tokenAfterRefusal(QStringLiteral("access-old"))), AuthError);
    EXPECT_EQ(client->currentSession().has_value(), !c.endsSession);
    EXPECT_EQ(storedSession().has_value(), !c.endsSession);
    if (c.endsSession) {
      ASSERT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedOut});
      EXPECT_TRUE(log.changes[0].sessionRefused);
    } else {
      EXPECT_TRUE(log.changes.isEmpty()) << "a retryable failure keeps the session";
    }
    http.setHandler({});
    // Clears away the session in the cases that kept it, so each case starts from a signed-out
    // store.
    run(client->signOut());
    log.changes.clear();
  }
}

// An already used refresh token may mean that another refresh got there first, so it does not end
// a session whose access token still works. With 20 s left the refresh is tried, fails, and the
// old token is served without an event.
TEST_F(AuthRefreshTest, AlreadyUsedRefreshTokenKeepsAStillValidSession) {
  auto client = signedInClient(20);
  http.enqueue(errorReply(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used"));
  EXPECT_EQ(run(client->accessToken()), "access-old");
  EXPECT_TRUE(client->currentSession());
  EXPECT_TRUE(log.changes.isEmpty());

  // Once the token has expired the same answer signs out.
  clock.advance(21s);
  http.enqueue(errorReply(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used"));
  EXPECT_THROW(run(client->accessToken()), AuthError);
  EXPECT_FALSE(client->currentSession());
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedOut});
}

TEST_F(AuthRefreshTest, AutomaticRefreshRunsWhenAtMostThreeTicksRemain) {
  saveSession("access-old", "refresh-old", 95s);
  // A handler rather than one queued reply: a refresh too many would be answered and then show up
  // in the count.
  http.setHandler([](const net::HttpRequest&) { return sessionReply("access-new", "refresh-new"); });
  auto client = makeClient();
  // Nothing below asks for a token before the refresh, so the timer started with the client is
  // what renews the session.
  run(client->initialize());
  EXPECT_EQ(refreshes(), 0);

  clock.advance(60s);  // ticks at 10..60 s: 35 s or more left each time
  EXPECT_EQ(refreshes(), 0);
  clock.advance(10s);  // tick at 70 s: 25 s left
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(log.events(), (QList<AuthEvent>{AuthEvent::InitialSession, AuthEvent::TokenRefreshed}));
  EXPECT_EQ(client->currentSession()->accessToken, "access-new");
  clock.advance(10min);
  EXPECT_EQ(refreshes(), 1) << "the new session lasts an hour";
}

TEST_F(AuthRefreshTest, AutomaticRefreshKeepsTryingWhileOfflineBackingOff) {
  saveSession("access-old", "refresh-old", 3600s);
  auto client = makeClient();
  run(client->initialize());
  http.setHandler([](const net::HttpRequest&) { return socketFailure(); });
  // The tick comes exactly at 30 s left, which counts as due: the limit of three ticks of 10 s is
  // inclusive.
  clock.advance(3600s - 30s);  // the tick that finds 30 s left starts refreshing
  clock.advance(60s);
  // One run makes 4 to 6 requests in under 10 s. After the 20 s wait a second run does the same,
  // and the 40 s wait after that reaches beyond this minute. Two runs give 8 to 12, whatever the
  // jitter.
  EXPECT_GE(refreshes(), 8) << "a run of retries, and another 20 s after it failed";
  EXPECT_LE(refreshes(), 12) << "not one every tick";
  EXPECT_TRUE(client->currentSession()) << "still the old (now expired) session";
  EXPECT_FALSE(log.events().contains(AuthEvent::SignedOut));

  http.setHandler([](const net::HttpRequest&) { return sessionReply("access-new", "refresh-new"); });
  // The next attempt lies at most one longest wait ahead, so it falls within this step, and the
  // expired session is renewed without being asked for.
  clock.advance(auth_policy::kFailedRefreshWaitCap);
  EXPECT_EQ(client->currentSession()->accessToken, "access-new");
}

// The argument counts failures in a row from 1. The wait is 20 s · 2^(n-1), cut at 300 s: the
// fourth gives 160 s, the fifth would give 320 s and is cut.
TEST(AuthRefreshPolicy, FailedRefreshesWaitLongerUpToFiveMinutes) {
  using auth_policy::failedRefreshWait;
  EXPECT_EQ(failedRefreshWait(1), 20s);
  EXPECT_EQ(failedRefreshWait(2), 40s);
  EXPECT_EQ(failedRefreshWait(4), 160s);
  EXPECT_EQ(failedRefreshWait(5), 300s);
  // Plain doubling would reach about 11 trillion seconds here; a long time offline must still end
  // at the cap.
  EXPECT_EQ(failedRefreshWait(40), 300s);
}

// A refresh answered after the sign-out must not write its session back. The waiting caller gets
// an error rather than a token the user has given up.
TEST_F(AuthRefreshTest, SignOutDuringARefreshIsNotUndone) {
  auto client = signedInClient(10);
  Completer<> gate;
  ScriptedReply held = sessionReply("access-new", "refresh-new");
  held.gate = gate;
  http.enqueue(std::move(held));
  auto pending = client->accessToken();

  // Sign-out trades the nearly expired token for a last one to end the server session.
  http.enqueue(sessionReply("access-last", "refresh-last"));
  http.enqueue(ScriptedReply::text(204, ""));
  run(client->signOut());
  // Opened only after the sign-out has finished, so the late answer really meets a signed-out
  // client.
  gate.complete();
  EXPECT_THROW(run(std::move(pending)), AuthError);
  EXPECT_FALSE(client->currentSession());
  EXPECT_FALSE(storedSession());
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedOut});
}

// Code that sends requests may keep the provider longer than the client lives. The provider has to
// notice that the client is gone and give the anonymous answer.
TEST_F(AuthRefreshTest, ProviderOutlivingTheClientGivesAnEmptyToken) {
  auto client = signedInClient();
  AccessTokenProvider provider = client->tokenProvider();
  EXPECT_EQ(run(provider()), "access-old");
  client.reset();
  EXPECT_EQ(run(provider()), QString());
}

TEST_F(AuthRefreshTest, ClientDestroyedDuringARefreshLetsWaitersGo) {
  auto client = signedInClient(10);
  Completer<> gate;
  ScriptedReply held = sessionReply("access-new", "refresh-new");
  held.gate = gate;
  http.enqueue(std::move(held));
  AccessTokenProvider provider = client->tokenProvider();
  auto pending = provider();
  // The client goes while the provider's call still waits for its refresh. The late reply must
  // then not touch the destroyed client, and the waiter must still be resumed; it gets an empty
  // token, not an error.
  client.reset();
  gate.complete();
  EXPECT_EQ(run(std::move(pending)), QString());
}

}  // namespace
}  // namespace qor::backend::test
