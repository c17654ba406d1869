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
  const char* path = "/rest/v1/rpc/fn";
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

  auto request = net::HttpRequest::plain(
      "POST", QUrl(QStringLiteral("https://abc.example.co") + QString::fromLatin1(c.path)), "{}", c.given);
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
                    200,
                    "/storage/v1/object/kits/a.png"},
        RefusalCase{"older_storage_invalid_jwt",
                    400,
                    QJsonObject{{"statusCode", "400"}, {"error", "InvalidJWT"}, {"message", "jwt expired"}},
                    {kOk},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    1,
                    {"Bearer old-jwt", "Bearer new-jwt"},
                    200,
                    "/storage/v1/object/kits/a.png"},
        RefusalCase{"storage_refusing_a_right_is_no_refusal",
                    400,
                    QJsonObject{{"statusCode", "403"},
                                {"error", "Unauthorized"},
                                {"message", "new row violates row-level security policy"}},
                    {},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    0,
                    {"Bearer old-jwt"},
                    400,
                    "/storage/v1/object/kits/a.png"},
        RefusalCase{"expired_token_of_rest",
                    401,
                    QJsonObject{{"code", "PGRST303"}, {"message", "JWT expired"}},
                    {kOk},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    1,
                    {"Bearer old-jwt", "Bearer new-jwt"},
                    200},
        RefusalCase{"a_procedures_own_401_is_its_answer",
                    401,
                    QJsonObject{{"code", "PT401"}, {"message", "not a member of this team"}},
                    {},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    0,
                    {"Bearer old-jwt"},
                    401},
        RefusalCase{"functions_gateway_refusal",
                    401,
                    QJsonObject{{"code", 401}, {"message", "Invalid JWT"}},
                    {kOk},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    1,
                    {"Bearer old-jwt", "Bearer new-jwt"},
                    200,
                    "/functions/v1/admin-auth-mail"},
        RefusalCase{"older_functions_gateway_refusal",
                    401,
                    QJsonObject{{"msg", "Invalid JWT"}},
                    {kOk},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    1,
                    {"Bearer old-jwt", "Bearer new-jwt"},
                    200,
                    "/functions/v1/admin-auth-mail"},
        RefusalCase{"a_functions_own_401_is_its_answer",
                    401,
                    QJsonObject{{"error", "not allowed for this team"}},
                    {},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    0,
                    {"Bearer old-jwt"},
                    401,
                    "/functions/v1/admin-auth-mail"},
        RefusalCase{"a_function_that_passes_on_a_rest_refusal_has_run",
                    401,
                    QJsonObject{{"code", "PGRST301"}, {"message", "JWSError JWSInvalidSignature"}},
                    {},
                    {},
                    false,
                    QStringLiteral("new-jwt"),
                    0,
                    {"Bearer old-jwt"},
                    401,
                    "/functions/v1/admin-auth-mail"},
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

// Which answers are the gateway's own refusal of the bearer token, in the
// shapes of the hosted services (and of the local backend, whose refusals
// fake_backend_auth_test reads back through the same rule).
TEST(HeaderLayer, TellsTheGatewaysTokenRefusalsFromEveryOther401) {
  struct Case {
    const char* name;
    QByteArray method;
    const char* path;
    int status;
    const char* body;
    bool refusal;
  };
  const Case cases[] = {
      {"rest bad signature", "GET", "/rest/v1/riders", 401, R"({"code":"PGRST301","message":"JWSError"})", true},
      {"rest expired", "POST", "/rest/v1/rpc/fn", 401, R"({"code":"PGRST303","message":"JWT expired"})", true},
      {"rest anonymous", "GET", "/rest/v1/riders", 401, R"({"code":"42501","message":"not signed in"})", false},
      {"rest raised 401", "POST", "/rest/v1/rpc/fn", 401, R"({"code":"PT401","message":"no"})", false},
      {"rest code on 403", "GET", "/rest/v1/riders", 403, R"({"code":"PGRST301","message":"JWSError"})", false},
      {"rest proxy page", "GET", "/rest/v1/riders", 401, "<html>Unauthorized</html>", false},
      {"storage InvalidJWT", "POST", "/storage/v1/object/b/p", 400,
       R"({"statusCode":"403","code":"InvalidJWT","error":"Unauthorized","message":"invalid signature"})", true},
      {"storage older InvalidJWT", "PUT", "/storage/v1/object/b/p", 400,
       R"({"statusCode":"400","error":"InvalidJWT","message":"jwt expired"})", true},
      {"storage signing a URL", "POST", "/storage/v1/object/sign/b/p", 400,
       R"({"statusCode":"400","code":"InvalidJWT","message":"jwt expired"})", true},
      {"storage signed URL's own token", "GET", "/storage/v1/object/sign/b/p", 400,
       R"({"statusCode":"400","code":"InvalidJWT","message":"jwt expired"})", false},
      {"storage public object", "GET", "/storage/v1/object/public/b/p", 400,
       R"({"statusCode":"400","code":"InvalidJWT","message":"jwt expired"})", false},
      {"storage row rule", "POST", "/storage/v1/object/b/p", 400,
       R"({"statusCode":"403","error":"Unauthorized","message":"new row violates row-level security policy"})", false},
      {"functions gateway", "POST", "/functions/v1/f", 401, R"({"code":401,"message":"Invalid JWT"})", true},
      {"functions older gateway", "POST", "/functions/v1/f", 401, R"({"msg":"Invalid JWT"})", true},
      {"functions header format", "GET", "/functions/v1/f", 401,
       R"({"code":401,"message":"Invalid Token or Protected Header formatting"})", true},
      {"function's own 401", "POST", "/functions/v1/admin-auth-mail", 401, R"({"error":"not allowed for this team"})",
       false},
      {"function's own empty 401", "POST", "/functions/v1/f", 401, "", false},
      {"function's own code", "POST", "/functions/v1/f", 401, R"({"code":"unauthorized","message":"Invalid JWT"})",
       false},
      {"function passing on REST", "POST", "/functions/v1/f", 401, R"({"code":"PGRST301","message":"JWSError"})",
       false},
      {"auth is not this layer's", "GET", "/auth/v1/user", 401, R"({"code":401,"message":"Invalid JWT"})", false},
  };
  for (const Case& c : cases) {
    const QUrl url(QStringLiteral("https://abc.example.co") + QString::fromLatin1(c.path));
    EXPECT_EQ(isGatewayTokenRefusal(c.method, url, c.status, c.body), c.refusal) << c.name;
  }
}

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
