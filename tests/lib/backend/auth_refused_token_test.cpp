// A backend that refuses the session's tokens (a new signing key, clocks
// apart, a proxy), through the header layer and the auth client together as
// the backend client wires them: what each kind of refresh answer does to the
// session and how many refreshes a run of refused requests costs, a refresh
// whose answer is held, and a function's own 401 on a write.
#include "lib/backend/auth_refresh_policy.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/functions_client.h"
#include "lib/backend/header_layer_client.h"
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
  // are retried within the tick cost one run of 4 to 6 attempts per read.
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
        RefreshCase{"request_timeout_408", [] { return ScriptedReply::text(408, "Request Timeout"); }, true, 32, 48},
        RefreshCase{"captive_portal_200",
                    [] {
                      return ScriptedReply::text(200, "<html><body>Accept the terms to get online</body></html>",
                                                 {{"Content-Type", "text/html"}});
                    },
                    true, 32, 48},
        RefreshCase{"server_unavailable_503", [] { return errorReply(503, "", "Service Unavailable"); }, true, 32, 48},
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
