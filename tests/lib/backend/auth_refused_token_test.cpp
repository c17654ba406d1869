// A backend that refuses the session's tokens (a new signing key, clocks
// apart, a proxy), through the header layer and the auth client together as
// the backend client wires them: what each kind of refresh answer does to the
// session and how many refreshes a run of refused requests costs (backing off
// while the refreshes fail), an answer that is another user's session, a
// refresh whose answer is held and the stale refusal of a replaced refresh
// token, the held token while refreshes pause, a clock hours ahead of the
// server's, and a function's own 401 on a write.
#include "lib/backend/auth_refresh_policy.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/functions_client.h"
#include "lib/backend/header_layer_client.h"
#include "lib/net/net_errors.h"
#include "tests/lib/backend/auth_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace qor::backend::test {
namespace {

using qor::test::ScriptedReply;

const QString kRefreshPath = QStringLiteral("/auth/v1/token?grant_type=refresh_token");
const QUrl kRiders(QStringLiteral("https://abc.example.co/rest/v1/riders"));

bool isRefresh(const net::HttpRequest& r) {
  return r.url.path().endsWith(u"/auth/v1/token") &&
         QUrlQuery(r.url).queryItemValue(QStringLiteral("grant_type")) == u"refresh_token";
}

// REST's answer to a token signed with a key it does not know.
ScriptedReply refusedToken() {
  return ScriptedReply::json(401, QJsonObject{{"code", "PGRST301"},
                                              {"message", "JWSError JWSInvalidSignature"},
                                              {"details", QJsonValue::Null},
                                              {"hint", QJsonValue::Null}});
}

ScriptedReply droppedConnection() {
  return ScriptedReply::fail(
      net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("Connection reset by peer")));
}

using RefreshAnswer = std::function<ScriptedReply()>;

class RefusedTokenTest : public AuthTest {
 protected:
  void SetUp() override {
    AuthTest::SetUp();
    client = makeClient();
    http.enqueue(ScriptedReply::json(200, sessionJson("access-old", "refresh-old", 3600, unixNow() + 3600)));
    run(client->signInWithPassword("rider@example.com", "pw", "amber-windmill"));
    log.changes.clear();
    layer = std::make_unique<HeaderLayerClient>(config(), &http, client->tokenProvider());
    layer->setRefusedTokenHandler(client->refusedTokenHandler());
  }

  // REST refuses every token; the auth server answers refreshes with `refresh`.
  void refuseEveryToken(RefreshAnswer refresh) {
    http.setHandler([refresh = std::move(refresh)](const net::HttpRequest& r) {
      return isRefresh(r) ? refresh() : refusedToken();
    });
  }

  QCoro::Task<net::HttpResponse> read() { return layer->send(net::HttpRequest::plain("GET", kRiders)); }
  int refreshes() const { return requestsTo(kRefreshPath); }
  int reads() const { return requestsTo(QStringLiteral("/rest/v1/riders")); }
  bool signedOut() const { return log.events().contains(AuthEvent::SignedOut); }

  std::unique_ptr<AuthClient> client;
  std::unique_ptr<HeaderLayerClient> layer;
};

struct RefreshCase {
  const char* name;
  RefreshAnswer refresh;
  bool sessionStands;
  // Refreshes sent for eight refused reads, one after another. Answers that
  // are retried within the tick cost one run of 4 to 6 attempts, after which
  // the refreshes back off and the other reads keep their refusals.
  int minRefreshes;
  int maxRefreshes;
};

void PrintTo(const RefreshCase& c, std::ostream* os) {
  *os << c.name;
}

class RefreshAnswers : public RefusedTokenTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshAnswers, EightRefusedReadsKeepOrEndTheSession) {
  const RefreshCase& c = GetParam();
  refuseEveryToken(c.refresh);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const net::HttpResponse r = run(read());
    EXPECT_EQ(r.status, 401) << "every read gets its refusal";
    EXPECT_EQ(run(r.readAll()).contains("PGRST301"), true);
  }
  EXPECT_GE(refreshes(), c.minRefreshes);
  EXPECT_LE(refreshes(), c.maxRefreshes);
  EXPECT_EQ(client->currentSession().has_value(), c.sessionStands);
  EXPECT_EQ(storedSession().has_value(), c.sessionStands);
  if (c.sessionStands) {
    EXPECT_FALSE(signedOut());
  } else {
    ASSERT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedOut});
    EXPECT_TRUE(log.changes[0].sessionRefused) << "told as the backend ending the session";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshAnswers,
    ::testing::Values(
        RefreshCase{"over_the_rate_limit_429",
                    [] { return errorReply(429, "over_request_rate_limit", "Request rate limit reached"); }, true, 1,
                    1},
        RefreshCase{"request_timeout_408", [] { return ScriptedReply::text(408, "Request Timeout"); }, true, 4, 6},
        RefreshCase{"captive_portal_200",
                    [] {
                      return ScriptedReply::text(200, "<html><body>Accept the terms to get online</body></html>",
                                                 {{"Content-Type", "text/html"}});
                    },
                    true, 4, 6},
        RefreshCase{"server_unavailable_503", [] { return errorReply(503, "", "Service Unavailable"); }, true, 4, 6},
        RefreshCase{"dropped_connection", droppedConnection, true, 4, 6},
        RefreshCase{"another_users_session_200",
                    [] {
                      return ScriptedReply::json(200, sessionJson("access-b", "refresh-b", 3600, std::nullopt, "user-2"));
                    },
                    true, 4, 6},
        RefreshCase{
            "refresh_token_not_found_400",
            [] { return errorReply(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found"); },
            false, 1, 1},
        RefreshCase{"fresh_token_refused_again", [] { return sessionReply("access-new", "refresh-new"); }, true, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefusedTokenTest, ATokenRefusedMomentsAfterItsRefreshGoesBackAsTheRefusal) {
  refuseEveryToken([] { return sessionReply("access-new", "refresh-new"); });
  EXPECT_EQ(run(read()).status, 401);
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(reads(), 2) << "sent again once with the new token";
  ASSERT_TRUE(client->currentSession());
  EXPECT_EQ(client->currentSession()->accessToken, "access-new");

  EXPECT_EQ(run(read()).status, 401);
  EXPECT_EQ(refreshes(), 1) << "the token a refresh just gave is not refreshed again";
  EXPECT_EQ(reads(), 3) << "and the read is not sent again";
  EXPECT_EQ(http.last().headers.valueOr("Authorization"), "Bearer access-new");

  // Later the same refusal is worth one refresh again.
  clock.advance(auth_policy::kFreshTokenGrace + 1s);
  http.setHandler([](const net::HttpRequest& r) {
    if (isRefresh(r)) return sessionReply("access-newer", "refresh-newer");
    return r.headers.valueOr("Authorization") == "Bearer access-newer" ? ScriptedReply::json(200, QJsonArray{})
                                                                       : refusedToken();
  });
  EXPECT_EQ(run(read()).status, 200);
  EXPECT_EQ(refreshes(), 2);
  EXPECT_TRUE(client->currentSession());
}

TEST_F(RefusedTokenTest, ARateLimitedRefreshPausesRefreshesAndKeepsTheSession) {
  refuseEveryToken([] { return errorReply(429, "over_request_rate_limit", "Request rate limit reached"); });
  EXPECT_EQ(run(read()).status, 401);
  EXPECT_EQ(refreshes(), 1) << "a rate limit is not asked again at once";
  try {
    run(client->refreshSession());
    FAIL() << "refreshes pause";
  } catch (const AuthError& e) {
    EXPECT_EQ(e.status(), 429);
  }
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(run(client->accessToken()), "access-old") << "the token still serves";

  clock.advance(auth_policy::kRateLimitPause);
  refuseEveryToken([] { return sessionReply("access-new", "refresh-new"); });
  EXPECT_EQ(run(read()).status, 401);
  EXPECT_EQ(refreshes(), 2) << "after the pause a refusal refreshes again";
  ASSERT_TRUE(client->currentSession());
  EXPECT_EQ(client->currentSession()->refreshToken, "refresh-new");
  EXPECT_FALSE(signedOut());
}

TEST_F(RefusedTokenTest, ReadsWaitingForAHeldRefreshGetTheirRefusalWhenItsTimeLimitPasses) {
  Completer<> gate;
  http.setHandler([gate](const net::HttpRequest& r) {
    if (!isRefresh(r)) return refusedToken();
    ScriptedReply held = sessionReply("access-new", "refresh-new");
    held.gate = gate;
    return held;
  });
  const Micros started = clock.monotonic();
  auto a = read();
  auto b = read();
  EXPECT_EQ(refreshes(), 1) << "both refusals wait for one refresh";

  EXPECT_EQ(run(std::move(a)).status, 401);
  EXPECT_EQ(run(std::move(b)).status, 401);
  const Micros waited = clock.monotonic() - started;
  EXPECT_GE(waited, Micros(auth_policy::kRefreshTimeLimit));
  EXPECT_LT(waited, Micros(auth_policy::kRefreshTimeLimit + 1s));
  EXPECT_EQ(reads(), 2) << "nothing to send the reads again with";
  EXPECT_TRUE(client->currentSession()) << "no answer is no refusal: the session stays";
  EXPECT_TRUE(log.changes.isEmpty());

  // The answer that comes late is kept: the server has rotated the refresh
  // token, and the one held before would not serve again.
  gate.complete();
  EXPECT_EQ(run(client->accessToken()), "access-new");
  ASSERT_TRUE(storedSession());
  EXPECT_EQ(storedSession()->value("refresh_token").toString(), "refresh-new");
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::TokenRefreshed});
  EXPECT_EQ(refreshes(), 1);
}

TEST_F(RefusedTokenTest, AHeldRefreshLetsTheNextOneStartOnceItsLimitHasPassed) {
  Completer<> gate;
  int refreshNumber = 0;
  http.setHandler([gate, &refreshNumber](const net::HttpRequest& r) {
    if (!isRefresh(r)) return refusedToken();
    ScriptedReply reply = sessionReply(QStringLiteral("access-%1").arg(++refreshNumber), "refresh-new");
    if (refreshNumber == 1) reply.gate = gate;
    return reply;
  });
  EXPECT_EQ(run(read()).status, 401);
  EXPECT_EQ(run(client->refreshSession()).accessToken, "access-2") << "a new refresh, not the held one";
  EXPECT_EQ(refreshes(), 2);
  // The held one answering after another refresh rotated the token is dropped.
  gate.complete();
  EXPECT_EQ(run(client->accessToken()), "access-2");
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::TokenRefreshed});
}

// A 200 whose session is someone else's (or nobody's) is no renewal of this
// one: storing it would leave the first user's state under the second
// user's token, or a signed-in session without a user.
TEST_F(RefusedTokenTest, ARefreshAnswerOfAnotherUserOrOfNoneRenewsNothing) {
  QJsonObject noUser = sessionJson("access-c", "refresh-c");
  noUser.remove("user");
  const QList<std::pair<const char*, QJsonObject>> answers{
      {"another user", sessionJson("access-b", "refresh-b", 3600, std::nullopt, "user-2")},
      {"no user", noUser},
  };
  for (const auto& [name, answer] : answers) {
    SCOPED_TRACE(name);
    refuseEveryToken([answer] { return ScriptedReply::json(200, answer); });
    const int before = refreshes();
    EXPECT_EQ(run(read()).status, 401);
    EXPECT_GT(refreshes(), before);
    EXPECT_THROW(run(client->refreshSession()), AuthError) << "no session to take from it";
    ASSERT_TRUE(client->currentSession());
    EXPECT_EQ(client->currentSession()->accessToken, "access-old");
    EXPECT_EQ(client->currentSession()->refreshToken, "refresh-old");
    EXPECT_EQ(client->currentUser()->id, "user-1");
    ASSERT_TRUE(storedSession());
    EXPECT_EQ(storedSession()->value("refresh_token").toString(), "refresh-old");
    EXPECT_TRUE(log.changes.isEmpty()) << "no tokenRefreshed, no sign-out";
    clock.advance(auth_policy::kFailedRefreshWaitCap);
  }
  // The next refresh that renews this user's session is kept.
  refuseEveryToken([] { return sessionReply("access-new", "refresh-new"); });
  run(client->refreshSession());
  EXPECT_EQ(client->currentSession()->accessToken, "access-new");
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::TokenRefreshed});
}

// Refused reads while the auth server cannot answer: one run of retries,
// then the next refresh waits 20 s, 40 s, ... up to five minutes, while the
// session stands; a refresh that succeeds starts the waits over.
TEST_F(RefusedTokenTest, RefreshesThatKeepFailingBackOffWhileTheSessionStands) {
  refuseEveryToken([] { return errorReply(503, "", "Service Unavailable"); });
  const Micros start = clock.monotonic();
  const auto readUntil = [&](std::chrono::seconds end) {
    while (clock.monotonic() - start < Micros(end)) {
      EXPECT_EQ(run(read()).status, 401);
      clock.advance(1s);
    }
  };
  readUntil(60s);
  EXPECT_GE(refreshes(), 8) << "a run at once and one 20 s after it";
  EXPECT_LE(refreshes(), 12);
  readUntil(600s);
  EXPECT_GE(refreshes(), 20) << "runs at about 0, 26, 72, 158 and 324 s";
  EXPECT_LE(refreshes(), 30);
  EXPECT_GT(reads(), 100) << "every read was sent and got its refusal";
  EXPECT_TRUE(client->currentSession());
  EXPECT_FALSE(signedOut());

  // The server is back: the next refresh renews, and the back-off starts over.
  http.setHandler([](const net::HttpRequest& r) {
    if (isRefresh(r)) return sessionReply("access-new", "refresh-new");
    return r.headers.valueOr("Authorization") == "Bearer access-new" ? ScriptedReply::json(200, QJsonArray{})
                                                                     : refusedToken();
  });
  clock.advance(auth_policy::kFailedRefreshWaitCap);
  EXPECT_EQ(run(read()).status, 200);
  EXPECT_EQ(client->currentSession()->accessToken, "access-new");
  clock.advance(auth_policy::kFreshTokenGrace);
  refuseEveryToken([] { return errorReply(503, "", "Service Unavailable"); });
  const int before = refreshes();
  EXPECT_EQ(run(read()).status, 401);
  const int firstRun = refreshes();
  EXPECT_GT(firstRun, before);
  clock.advance(auth_policy::kFailedRefreshWait + 1s);
  EXPECT_EQ(run(read()).status, 401);
  EXPECT_GT(refreshes(), firstRun) << "20 s after the first failure again, not five minutes";
}

// A refresh held past its limit renews the session late; a second refresh
// sent meanwhile with the old refresh token is then refused by the server,
// which speaks of a token the session no longer holds.
TEST_F(RefusedTokenTest, ARefusalOfAReplacedRefreshTokenEndsNothing) {
  Completer<> firstGate;
  Completer<> secondGate;
  int refreshNumber = 0;
  http.setHandler([firstGate, secondGate, &refreshNumber](const net::HttpRequest& r) {
    if (!isRefresh(r)) return refusedToken();
    ScriptedReply reply =
        ++refreshNumber == 1
            ? sessionReply("access-new", "refresh-new")
            : errorReply(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
    reply.gate = refreshNumber == 1 ? firstGate : secondGate;
    return reply;
  });
  EXPECT_EQ(run(read()).status, 401) << "the first refresh's limit passes";
  auto second = client->refreshSession();
  EXPECT_EQ(refreshes(), 2);
  firstGate.complete();
  EXPECT_EQ(run(client->accessToken()), "access-new") << "the late answer renewed the session";
  secondGate.complete();
  EXPECT_EQ(run(std::move(second)).accessToken, "access-new");
  ASSERT_TRUE(client->currentSession());
  EXPECT_EQ(client->currentSession()->refreshToken, "refresh-new");
  ASSERT_TRUE(storedSession());
  EXPECT_EQ(storedSession()->value("refresh_token").toString(), "refresh-new");
  EXPECT_FALSE(signedOut());
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::TokenRefreshed});
}

class HeldTokenTest : public AuthTest {
 protected:
  std::unique_ptr<HeaderLayerClient> layerFor(AuthClient& client) {
    auto layer = std::make_unique<HeaderLayerClient>(config(), &http, client.tokenProvider());
    layer->setRefusedTokenHandler(client.refusedTokenHandler());
    return layer;
  }
  int refreshes() const { return requestsTo(kRefreshPath); }
  int reads() const { return requestsTo(QStringLiteral("/rest/v1/riders")); }
};

// A session that looks expired here while refreshes pause after a 429: the
// requests go out with the token held and the backend decides; here it
// takes them all.
TEST_F(HeldTokenTest, WhileRefreshesPauseRequestsGoWithTheHeldToken) {
  saveSession("access-old", "refresh-old", -60s);
  http.setHandler([](const net::HttpRequest& r) {
    if (isRefresh(r)) return errorReply(429, "over_request_rate_limit", "Request rate limit reached");
    return ScriptedReply::json(200, QJsonArray{});
  });
  auto client = makeClient();
  run(client->initialize());
  EXPECT_EQ(refreshes(), 1);
  auto layer = layerFor(*client);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(run(layer->send(net::HttpRequest::plain("GET", kRiders))).status, 200);
    EXPECT_EQ(http.last().headers.valueOr("Authorization"), "Bearer access-old");
    clock.advance(1900ms);
  }
  EXPECT_EQ(reads(), 30) << "every read reached the backend";
  EXPECT_EQ(refreshes(), 1) << "and none asked the auth server again during the pause";
  EXPECT_TRUE(client->currentSession());
}

// This machine's clock runs two hours ahead of the server's (a dual-boot
// machine keeping local time in its hardware clock): the server's expires_at
// is an hour in the past here, yet the session has its hour.
TEST_F(HeldTokenTest, AClockTwoHoursAheadCostsOneRefreshInThirtyReads) {
  int issued = 0;
  http.setHandler([&issued](const net::HttpRequest& r) {
    if (!r.url.path().endsWith(u"/auth/v1/token")) return ScriptedReply::json(200, QJsonArray{});
    const qint64 serverNow = unixNow() - 2 * 3600;
    ++issued;
    return ScriptedReply::json(200, sessionJson(QStringLiteral("access-%1").arg(issued),
                                                QStringLiteral("refresh-%1").arg(issued), 3600, serverNow + 3600));
  });
  auto client = makeClient();
  run(client->initialize());
  run(client->signInWithPassword("rider@example.com", "pw", "amber-windmill"));
  auto layer = layerFor(*client);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(run(layer->send(net::HttpRequest::plain("GET", kRiders))).status, 200);
    clock.advance(150s);
  }
  EXPECT_EQ(reads(), 30);
  EXPECT_EQ(refreshes(), 1) << "the automatic refresh as the hour ends, judged on this clock";
  EXPECT_EQ(client->currentSession()->accessToken, "access-2");
}

// A refresh answer that gives no lifetime and an expires_at already past
// (on this clock): its token is the newest there is, and the reads right
// after it do not ask for another.
TEST_F(HeldTokenTest, ATokenFreshFromARefreshIsNotExpiredHere) {
  saveSession("access-old", "refresh-old", -60s);
  http.setHandler([](const net::HttpRequest& r) {
    if (!isRefresh(r)) return ScriptedReply::json(200, QJsonArray{});
    QJsonObject answer = sessionJson("access-new", "refresh-new", 0, unixNow() - 600);
    answer.remove("expires_in");
    return ScriptedReply::json(200, answer);
  });
  auto client = makeClient();
  run(client->initialize());
  auto layer = layerFor(*client);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(run(layer->send(net::HttpRequest::plain("GET", kRiders))).status, 200);
    EXPECT_EQ(http.last().headers.valueOr("Authorization"), "Bearer access-new");
    clock.advance(1s);
  }
  EXPECT_EQ(refreshes(), 1);
}

// The write ran and its function said no: that is the caller's answer, and
// sending it again would run it twice.
TEST_F(AuthTest, AFunctionsOwn401OnAWriteReachesTheBackendOnceAndIsTheCallersAnswer) {
  BackendClient backend(config(), &store);
  http.enqueue(sessionReply("access-1", "refresh-1"));
  run(backend.auth().signInWithPassword("admin@example.com", "pw", "amber-windmill"));
  http.setHandler([](const net::HttpRequest&) {
    return ScriptedReply::json(401, QJsonObject{{"error", "not allowed for this team"}});
  });

  std::optional<FunctionError> refused;
  try {
    run(backend.functions().invoke(QStringLiteral("admin-auth-mail"),
                                   QJsonObject{{"rider_id", "r-7"}, {"kind", "recovery"}}));
  } catch (const FunctionError& e) {
    refused = e;
  }
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->failureKind(), FunctionError::Kind::Http);
  EXPECT_EQ(refused->status(), 401);
  EXPECT_EQ(refused->details().toObject().value("error").toString(), "not allowed for this team");
  EXPECT_EQ(requestsTo(QStringLiteral("/functions/v1/admin-auth-mail")), 1);
  EXPECT_EQ(requestsTo(kRefreshPath), 0);
  ASSERT_TRUE(backend.auth().currentSession());
  EXPECT_EQ(backend.auth().currentSession()->accessToken, "access-1");
}

}  // namespace
}  // namespace qor::backend::test
