#include "lib/backend/header_layer_client.h"
#include "lib/backend/backend_errors.h"
#include "lib/net/net_errors.h"
#include "tests/lib/backend/rest_fixture.h"

namespace qor::backend {
namespace {

using testing::testConfig;

const QByteArray kKey = "sb_publishable_0123456789abcdefghijklmnopqrstu";

QCoro::Task<QString> giveToken(QString token) {
  co_return token;
}
QCoro::Task<QString> failRefresh() {
  throw AuthError(QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"), 400,
                  QStringLiteral("refresh_token_not_found"));
  co_return QString();
}
QCoro::Task<QString> awaitToken(Completer<QString> gate) {
  co_return co_await gate;
}

struct HeaderCase {
  const char* name;
  net::HttpHeaders given;
  std::optional<QString> token;  // none: no provider at all
  QByteArray apikey;
  QByteArray authorization;
  QByteArray clientInfo;
  bool providerAsked;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name;
}

class HeaderLayerTable : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderLayerTable, AddsOnlyTheHeadersTheRequestLacks) {
  const HeaderCase& c = GetParam();
  test::ScriptedHttpClient http;
  int asked = 0;
  AccessTokenProvider provider;
  if (c.token)
    provider = [&asked, token = *c.token]() -> QCoro::Task<QString> {
      ++asked;
      return giveToken(token);
    };
  HeaderLayerClient layer(testConfig(), &http, provider);

  auto request = net::HttpRequest::plain("PATCH", QUrl(QStringLiteral("https://abc.example.co/rest/v1/t?id=eq.1")),
                                         "{\"a\":1}", c.given);
  request.headers.add("X-Other", "kept");
  test::run(layer.send(request));

  ASSERT_EQ(http.requests().size(), 1);
  const net::HttpRequest& sent = http.last();
  EXPECT_EQ(sent.headers.valueOr("apikey"), c.apikey);
  EXPECT_EQ(sent.headers.valueOr("Authorization"), c.authorization);
  EXPECT_EQ(sent.headers.valueOr("X-Client-Info"), c.clientInfo);
  EXPECT_EQ(sent.headers.valueOr("X-Other"), "kept");
  // Present once, whatever the case of the name the caller used.
  for (const char* name : {"apikey", "authorization", "x-client-info"}) {
    int n = 0;
    for (const auto& f : sent.headers.fields()) n += QByteArrayView(f.first).compare(name, Qt::CaseInsensitive) == 0;
    EXPECT_EQ(n, 1) << name;
  }
  // The rest of the request is untouched.
  EXPECT_EQ(sent.method, "PATCH");
  EXPECT_EQ(sent.url.toEncoded(), "https://abc.example.co/rest/v1/t?id=eq.1");
  EXPECT_EQ(sent.body, "{\"a\":1}");
  EXPECT_EQ(asked > 0, c.providerAsked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderLayerTable,
    ::testing::Values(
        HeaderCase{"no_provider_is_signed_out", {}, std::nullopt, kKey, "Bearer " + kKey, "qor-backend/1.0", false},
        HeaderCase{"empty_token_is_signed_out", {}, QString(), kKey, "Bearer " + kKey, "qor-backend/1.0", true},
        HeaderCase{"signed_in", {}, QStringLiteral("jwt.abc.def"), kKey, "Bearer jwt.abc.def", "qor-backend/1.0", true},
        HeaderCase{"authorization_kept",
                   {{"Authorization", "Bearer service"}},
                   QStringLiteral("jwt"),
                   kKey,
                   "Bearer service",
                   "qor-backend/1.0",
                   false},
        HeaderCase{"lower_case_authorization_kept",
                   {{"authorization", "Bearer mine"}},
                   QStringLiteral("jwt"),
                   kKey,
                   "Bearer mine",
                   "qor-backend/1.0",
                   false},
        HeaderCase{"apikey_kept",
                   {{"APIKEY", "other-key"}},
                   QStringLiteral("jwt"),
                   "other-key",
                   "Bearer jwt",
                   "qor-backend/1.0",
                   true},
        HeaderCase{
            "client_info_kept", {{"x-client-info", "tool/2"}}, std::nullopt, kKey, "Bearer " + kKey, "tool/2", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderLayer, AProviderThatThrowsFailsTheRequestWithItsErrorAndSendsNothing) {
  test::ScriptedHttpClient http;
  HeaderLayerClient layer(testConfig(), &http, [] { return failRefresh(); });
  auto error = testing::failure<AuthError>(
      layer.send(net::HttpRequest::plain("GET", QUrl(QStringLiteral("https://abc.example.co/rest/v1/t")))));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), "refresh_token_not_found");
  EXPECT_EQ(error->status(), 400);
  EXPECT_TRUE(http.requests().isEmpty());
}

TEST(HeaderLayer, WaitsForTheTokenBeforeSending) {
  test::ScriptedHttpClient http;
  Completer<QString> gate;
  HeaderLayerClient layer(testConfig(), &http, [gate] { return awaitToken(gate); });
  auto task = layer.send(net::HttpRequest::plain("GET", QUrl(QStringLiteral("https://abc.example.co/storage/v1/x"))));
  EXPECT_TRUE(http.requests().isEmpty());
  // The provider can change while a token is awaited; this request keeps the token it asked for.
  layer.setAccessTokenProvider([] { return giveToken(QStringLiteral("newer")); });
  gate.complete(QStringLiteral("refreshed"));
  test::run(std::move(task));
  ASSERT_EQ(http.requests().size(), 1);
  EXPECT_EQ(http.last().headers.valueOr("Authorization"), "Bearer refreshed");
}

TEST(HeaderLayer, CloseClosesTheInnerClient) {
  test::ScriptedHttpClient http;
  HeaderLayerClient layer(testConfig(), &http);
  bool closed = false;
  layer.close(true, [&] { closed = true; });
  EXPECT_EQ(http.closeCount(), 1);
  EXPECT_TRUE(http.lastCloseForced());
  EXPECT_TRUE(closed);
  const auto later = net::HttpRequest::plain("GET", QUrl(QStringLiteral("https://abc.example.co/")));
  EXPECT_THROW(test::run(layer.send(later)), net::ClosedClientError);
}

TEST(HeaderLayer, PassesTheInnerAnswerThrough) {
  test::ScriptedHttpClient http;
  http.enqueue(test::ScriptedReply::text(503, "busy", {{"Retry-After", "3"}}));
  HeaderLayerClient layer(testConfig(), &http);
  net::HttpResponse r =
      test::run(layer.send(net::HttpRequest::plain("GET", QUrl(QStringLiteral("https://abc.example.co/")))));
  EXPECT_EQ(r.status, 503);
  EXPECT_EQ(r.headers.valueOr("Retry-After"), "3");
  EXPECT_EQ(test::run(r.readAll()), "busy");
}

// What the layer does with an answer to a request sent with the session's
// token: a refusal of the token is told to the handler once and the request
// goes again with the token it gives; anything else is the caller's answer.
struct RefusalCase {
  const char* name;
  int status;
  QJsonObject body;
  QList<QJsonObject> later;  // answers to the request sent again
  net::HttpHeaders given;    // the caller's own headers
  bool streamed = false;
  std::optional<QString> handlerGives;  // none: the handler throws (a refused refresh)
  int handlerCalls;
  QList<QByteArray> bearers;  // of every request sent, in order
  int answered;               // the status the caller gets
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class HeaderLayerRefusal : public ::testing::TestWithParam<RefusalCase> {};

QCoro::Task<QString> refuseRefresh() {
  co_return co_await failRefresh();
}

TEST_P(HeaderLayerRefusal, RefreshesOnceForARefusedTokenAndSendsTheRequestAgain) {
  const RefusalCase& c = GetParam();
  test::ScriptedHttpClient http;
  http.enqueue(test::ScriptedReply::json(c.status, c.body));
  for (const QJsonObject& answer : c.later)
    http.enqueue(test::ScriptedReply::json(answer.value("status").toInt(), answer));
  HeaderLayerClient layer(testConfig(), &http, [] { return giveToken(QStringLiteral("old-jwt")); });
  QStringList refused;
  layer.setRefusedTokenHandler([&refused, gives = c.handlerGives](QString token) -> QCoro::Task<QString> {
    refused << token;
    if (!gives) return refuseRefresh();
    return giveToken(*gives);
  });

  auto request =
      net::HttpRequest::plain("POST", QUrl(QStringLiteral("https://abc.example.co/rest/v1/rpc/fn")), "{}", c.given);
  if (c.streamed) {
    request.kind = net::HttpRequest::Kind::Streamed;
    request.bodyGenerator = [] { return QByteArray(); };
  }
  net::HttpResponse response = test::run(layer.send(request));

  EXPECT_EQ(refused.size(), c.handlerCalls);
  for (const QString& token : refused) EXPECT_EQ(token, "old-jwt");
  QList<QByteArray> bearers;
  for (const auto& sent : http.requests()) bearers << sent.headers.valueOr("Authorization");
  EXPECT_EQ(bearers, c.bearers);
  for (const auto& sent : http.requests()) EXPECT_EQ(sent.body, "{}") << "sent again as it was";
  EXPECT_EQ(response.status, c.answered);
  // The answer's body is whole, also when the layer had to read it.
  EXPECT_FALSE(test::run(response.readAll()).isEmpty());
}

const QJsonObject kBadSignature{{"code", "PGRST301"}, {"message", "JWSError JWSInvalidSignature"}};
const QJsonObject kOk{{"status", 200}, {"ok", true}};

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderLayerRefusal,
    ::testing::Values(
        RefusalCase{"refused_then_sent_again",
                    401,
                    kBadSignature,
                    {kOk},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    1,
                    {"Bearer old-jwt", "Bearer new-jwt"},
                    200},
        RefusalCase{"refused_twice_is_refreshed_once",
                    401,
                    kBadSignature,
                    {QJsonObject{{"status", 401}, {"code", "PGRST301"}, {"message", "again"}}},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    1,
                    {"Bearer old-jwt", "Bearer new-jwt"},
                    401},
        RefusalCase{"refused_refresh_gives_the_refusal",
                    401,
                    kBadSignature,
                    {},
                    {},
                    false,
                    std::nullopt,
                    1,
                    {"Bearer old-jwt"},
                    401},
        RefusalCase{
            "nothing_to_send_again_with", 401, kBadSignature, {}, {}, false, QString(), 1, {"Bearer old-jwt"}, 401},
        RefusalCase{"storage_invalid_jwt",
                    400,
                    QJsonObject{{"statusCode", "403"}, {"code", "InvalidJWT"}, {"message", "invalid signature"}},
                    {kOk},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    1,
                    {"Bearer old-jwt", "Bearer new-jwt"},
                    200},
        RefusalCase{"a_forbidden_write_is_no_refusal",
                    403,
                    QJsonObject{{"code", "42501"}, {"message", "permission denied for table t"}},
                    {},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    0,
                    {"Bearer old-jwt"},
                    403},
        RefusalCase{"the_callers_own_token_is_its_own",
                    401,
                    kBadSignature,
                    {},
                    {{"Authorization", "Bearer service"}},
                    false,
                    QStringLiteral("new-jwt"),
                    0,
                    {"Bearer service"},
                    401},
        RefusalCase{"a_streamed_body_is_not_sent_twice",
                    401,
                    kBadSignature,
                    {},
                    {},
                    true,
                    QStringLiteral("new-jwt"),
                    1,
                    {"Bearer old-jwt"},
                    401}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderLayer, SignedOutRequestsAreNeverRefreshed) {
  test::ScriptedHttpClient http;
  http.enqueue(test::ScriptedReply::json(401, kBadSignature));
  HeaderLayerClient layer(testConfig(), &http, [] { return giveToken(QString()); });
  int calls = 0;
  layer.setRefusedTokenHandler([&calls](QString) {
    ++calls;
    return giveToken(QStringLiteral("new-jwt"));
  });
  const net::HttpResponse r =
      test::run(layer.send(net::HttpRequest::plain("GET", QUrl(QStringLiteral("https://abc.example.co/rest/v1/t")))));
  EXPECT_EQ(r.status, 401);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(http.requests().size(), 1);
}

}  // namespace
}  // namespace qor::backend
