#include "lib/backend/functions_client.h"
#include "lib/backend/backend_errors.h"
#include "lib/net/net_errors.h"
#include "tests/lib/backend/rest_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::backend {
namespace {

using testing::failure;

class FunctionsTest : public testing::BackendFixture {
 protected:
  FunctionsClient functions{config, &layer};
};

TEST_F(FunctionsTest, InvokePostsJsonWithTheUsualHeaders) {
  http.enqueue(test::ScriptedReply::json(200, QJsonObject{{"reply", "Ride easy today."}}));
  FunctionResponse r =
      test::run(functions.invoke("ai-coach", QJsonObject{{"question", "a&b"}, {"n", 2}}, {{"X-Request-Kind", "chat"}}));
  EXPECT_EQ(sent().method, "POST");
  EXPECT_EQ(sent().url.toEncoded(), "https://abc.example.co/functions/v1/ai-coach");
  EXPECT_EQ(sent().body, R"({"n":2,"question":"a&b"})");
  EXPECT_EQ(header("Content-Type"), "application/json");
  EXPECT_EQ(header("X-Request-Kind"), "chat");
  EXPECT_EQ(header("apikey"), config.publishableKey.toUtf8());
  EXPECT_EQ(header("Authorization"), "Bearer user-jwt");
  EXPECT_EQ(header("X-Client-Info"), "qor-backend/1.0");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.kind, FunctionResponse::BodyKind::Json);
  EXPECT_EQ(r.data.toObject().value("reply").toString(), "Ride easy today.");
}

TEST_F(FunctionsTest, BodiesAndCallerHeaders) {
  http.setHandler([](const net::HttpRequest&) { return test::ScriptedReply::json(200, QJsonValue::Null); });

  test::run(functions.invoke("ping"));
  EXPECT_TRUE(sent().body.isEmpty());
  EXPECT_EQ(header("Content-Type"), "<absent>");

  test::run(functions.invoke("echo", QJsonValue("hi")));
  EXPECT_EQ(sent().body, "\"hi\"");
  EXPECT_EQ(header("Content-Type"), "application/json");

  test::run(functions.invoke("echo", QJsonArray{1},
                             {{"content-type", "application/x-ndjson"}, {"Authorization", "Bearer svc"}}));
  EXPECT_EQ(header("Content-Type"), "application/x-ndjson");
  EXPECT_EQ(header("Authorization"), "Bearer svc");

  test::run(functions.invoke("coach/chat v2"));
  EXPECT_EQ(path(), "/functions/v1/coach/chat%20v2");

  for (const char* bad : {"", "../rest/v1/riders", "a//b"})
    EXPECT_THROW(test::run(functions.invoke(bad)), std::invalid_argument) << bad;
}

struct BodyCase {
  const char* name;
  QByteArray contentType;
  QByteArray body;
  FunctionResponse::BodyKind kind;
  QJsonValue data;
};

void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.name;
}

class FunctionBodies : public FunctionsTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(FunctionBodies, ASuccessBodyIsReadByItsContentType) {
  const BodyCase& c = GetParam();
  net::HttpHeaders headers;
  if (!c.contentType.isEmpty()) headers.set("Content-Type", c.contentType);
  http.enqueue(test::ScriptedReply::text(200, c.body, headers));
  FunctionResponse r = test::run(functions.invoke("f"));
  EXPECT_EQ(r.kind, c.kind);
  EXPECT_EQ(r.data, c.data);
  EXPECT_EQ(r.bytes, c.body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FunctionBodies,
    ::testing::Values(
        BodyCase{"json_with_charset", "application/json; charset=utf-8", R"({"a":1})", FunctionResponse::BodyKind::Json,
                 QJsonObject{{"a", 1}}},
        BodyCase{"json_scalar", "Application/JSON", "12", FunctionResponse::BodyKind::Json, 12},
        BodyCase{"json_suffix", "application/problem+json", R"({"t":"x"})", FunctionResponse::BodyKind::Json,
                 QJsonObject{{"t", "x"}}},
        BodyCase{"json_empty", "application/json", "", FunctionResponse::BodyKind::Json, QJsonValue::Null},
        BodyCase{"json_label_on_text", "application/json", "not json", FunctionResponse::BodyKind::Text, "not json"},
        BodyCase{"text", "text/plain; charset=utf-8", "Zo\xc3\xab", FunctionResponse::BodyKind::Text,
                 QStringLiteral("Zoë")},
        BodyCase{"no_type", "", "plain", FunctionResponse::BodyKind::Text, "plain"},
        BodyCase{"octets", "application/octet-stream", QByteArray("\x00\x01\xff", 3), FunctionResponse::BodyKind::Bytes,
                 QJsonValue(QJsonValue::Undefined)},
        BodyCase{"image", "image/png", "\x89PNG", FunctionResponse::BodyKind::Bytes,
                 QJsonValue(QJsonValue::Undefined)}),
    [](const auto& info) { return std::string(info.param.name); });

struct FunctionErrorCase {
  const char* name;
  int status;
  net::HttpHeaders headers;
  QByteArray body;
  FunctionError::Kind kind;
  QJsonValue details;
};

void PrintTo(const FunctionErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class FunctionErrors : public FunctionsTest, public ::testing::WithParamInterface<FunctionErrorCase> {};

TEST_P(FunctionErrors, FailuresAreClassified) {
  const FunctionErrorCase& c = GetParam();
  http.enqueue(test::ScriptedReply::text(c.status, c.body, c.headers));
  auto e = failure<FunctionError>(functions.invoke("ai-coach", QJsonObject{}));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->failureKind(), c.kind);
  EXPECT_EQ(e->status(), c.status);
  EXPECT_EQ(e->details(), c.details);
  EXPECT_EQ(e->kind(), "FunctionException");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FunctionErrors,
    ::testing::Values(FunctionErrorCase{"relay_is_checked_before_the_status",
                                        200,
                                        {{"x-relay-error", "true"}},
                                        "relay down",
                                        FunctionError::Kind::Relay,
                                        "relay down"},
                      FunctionErrorCase{"relay_on_error_status",
                                        502,
                                        {{"X-Relay-Error", " TRUE "}, {"Content-Type", "application/json"}},
                                        R"({"message":"boot error"})",
                                        FunctionError::Kind::Relay,
                                        QJsonObject{{"message", "boot error"}}},
                      FunctionErrorCase{"relay_false_is_http",
                                        500,
                                        {{"x-relay-error", "false"}},
                                        R"({"error":"Coach is resting"})",
                                        FunctionError::Kind::Http,
                                        QJsonObject{{"error", "Coach is resting"}}},
                      FunctionErrorCase{"http_json_details",
                                        429,
                                        {{"Content-Type", "application/json"}},
                                        R"({"error":"Too many questions"})",
                                        FunctionError::Kind::Http,
                                        QJsonObject{{"error", "Too many questions"}}},
                      FunctionErrorCase{"http_text_details",
                                        404,
                                        {{"Content-Type", "text/plain"}},
                                        "Function not found",
                                        FunctionError::Kind::Http,
                                        "Function not found"},
                      FunctionErrorCase{
                          "http_scalar_details", 400, {}, "\"bad input\"", FunctionError::Kind::Http, "bad input"},
                      FunctionErrorCase{"http_empty_body", 401, {}, "", FunctionError::Kind::Http, QJsonValue::Null}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FunctionsTest, ASendFailureBecomesAFetchErrorKeepingTheOriginalText) {
  const net::SocketError original(net::SocketError::Reason::ConnectFailed, "Connection refused",
                                  QUrl(QStringLiteral("https://abc.example.co/functions/v1/ai-coach")));
  http.enqueue(test::ScriptedReply::fail(original));
  auto e = failure<FunctionError>(functions.invoke("ai-coach", QJsonObject{}));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->failureKind(), FunctionError::Kind::Fetch);
  EXPECT_EQ(e->status(), 0);
  EXPECT_EQ(e->message(), original.toString());
  EXPECT_TRUE(e->toString().contains("SocketException: Connection refused")) << e->toString().toStdString();
}

// A transport whose answer body breaks off half way.
class BreakingBodyClient : public net::HttpClient {
 public:
  QCoro::Task<net::HttpResponse> send(net::HttpRequest) override {
    net::HttpResponse r;
    r.status = 200;
    r.body = std::make_shared<net::BodyStream>();
    r.body->push("{\"par");
    r.body->fail(std::make_exception_ptr(net::SocketError(net::SocketError::Reason::ConnectionReset, "reset")));
    co_return r;
  }
  void close(bool, std::function<void()>) override {}
};

TEST(FunctionsFetch, ABodyThatBreaksOffIsAFetchError) {
  BreakingBodyClient transport;
  FunctionsClient functions(testing::testConfig(), &transport);
  auto e = failure<FunctionError>(functions.invoke("f"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->failureKind(), FunctionError::Kind::Fetch);
  EXPECT_TRUE(e->message().contains("reset"));
}

TEST_F(FunctionsTest, AFailedTokenRefreshIsNotMistakenForATransportFailure) {
  layer.setAccessTokenProvider([]() -> QCoro::Task<QString> {
    return []() -> QCoro::Task<QString> {
      throw AuthError(QStringLiteral("Session expired"), 403, QStringLiteral("session_expired"));
      co_return QString();
    }();
  });
  auto e = failure<AuthError>(functions.invoke("f"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code(), "session_expired");
  EXPECT_TRUE(http.requests().isEmpty());
}

}  // namespace
}  // namespace qor::backend
