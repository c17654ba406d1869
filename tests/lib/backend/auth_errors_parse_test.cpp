/*
 * Checks how failed auth requests become AuthError values. Table cases feed a status and a body to
 * parseAuthErrorBody and compare the message, code and retryability; separate tests cover
 * weak-password reasons and authTransportError, which wraps a socket failure that has no HTTP
 * status. The last test goes through sendAuthRequest with scripted replies and so sees both
 * conversions from the caller's side. Its replies are used up in order, one queued before each
 * send.
 */
#include "lib/backend/auth_errors_parse.h"
#include "lib/backend/auth_requests.h"
#include "lib/net/net_errors.h"
#include "tests/lib/backend/auth_test_support.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor::backend::test {
namespace {

struct BodyCase {
  // Becomes part of the test name through the lambda at the end of the table, so it must be unique
  // and use only characters allowed in an identifier.
  const char* name;
  int status;
  QByteArray body;
  QString message;
  // Empty when the body gives no code as text: a numeric code such as 429 only repeats the status
  // and is not taken.
  QString code;
  // True in the table for 500, 502, 503, 520 and 530, but false for 505, 531 and the 4xx cases,
  // 429 included, so it does not simply mean any 5xx.
  bool retryable;
};

class AuthErrorBodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(AuthErrorBodyTest, ReadsMessageCodeAndRetryability) {
  const BodyCase& c = GetParam();
  const AuthError e = parseAuthErrorBody(c.status, c.body);
  EXPECT_EQ(e.message(), c.message);
  EXPECT_EQ(e.code(), c.code);
  EXPECT_EQ(e.status(), c.status);
  EXPECT_EQ(e.isRetryable(), c.retryable);
}

// The message is taken from msg, message, error_description and error, in that order, so
// msgBeforeMessage yields "first". In the legacy case error_code supplies the code because the
// code field is a number; with neither present, error does. A body that is not a JSON object
// serves as plain text, of which the HTML case keeps the first line, and an empty body becomes
// "HTTP" plus the status.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AuthErrorBodyTest,
    ::testing::Values(
        BodyCase{"versioned", 400, R"({"code":"invalid_credentials","message":"Invalid login credentials"})",
                 "Invalid login credentials", "invalid_credentials", false},
        BodyCase{"legacy", 400, R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})",
                 "Invalid login credentials", "invalid_credentials", false},
        BodyCase{"legacyWithoutErrorCode", 429, R"({"code":429,"msg":"Rate limit exceeded"})", "Rate limit exceeded",
                 "", false},
        BodyCase{"oauth", 400, R"({"error":"invalid_grant","error_description":"Invalid Refresh Token: Already Used"})",
                 "Invalid Refresh Token: Already Used", "invalid_grant", false},
        BodyCase{"msgBeforeMessage", 400, R"({"msg":"first","message":"second","error_description":"third"})", "first",
                 "", false},
        BodyCase{"messageBeforeDescription", 422, R"({"message":"second","error_description":"third","error":"x"})",
                 "second", "x", false},
        BodyCase{"errorOnly", 500, R"({"error":"server_error"})", "server_error", "server_error", true},
        BodyCase{"unknownCode", 418, R"({"code":"brand_new_code","message":"Something new"})", "Something new",
                 "brand_new_code", false},
        BodyCase{"alreadyUsed", 400, R"({"code":"refresh_token_already_used","message":"Invalid Refresh Token"})",
                 "Invalid Refresh Token", "refresh_token_already_used", false},
        BodyCase{"htmlGateway", 502, "<html>Bad gateway</html>\n<body>long page</body>", "<html>Bad gateway</html>", "",
                 true},
        BodyCase{"emptyBody", 503, "", "HTTP 503", "", true}, BodyCase{"jsonArray", 400, "[1,2]", "[1,2]", "", false},
        BodyCase{"cloudflare520", 520, "", "HTTP 520", "", true},
        BodyCase{"cloudflare530", 530, R"({"message":"origin down"})", "origin down", "", true},
        BodyCase{"notRetryable505", 505, "", "HTTP 505", "", false},
        BodyCase{"notRetryable531", 531, "", "HTTP 531", "", false}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST(AuthErrorBody, WeakPasswordReasonsBecomeDetails) {
  const AuthError e =
      parseAuthErrorBody(422, R"({"code":"weak_password","message":"Password should be at least 8 characters.",)"
                              R"("weak_password":{"reasons":["length","characters"]}})");
  EXPECT_EQ(e.code(), "weak_password");
  EXPECT_EQ(e.details().toArray(), (QJsonArray{"length", "characters"}));
  // Legacy answers name the weakness only through the extra object.
  const AuthError legacy = parseAuthErrorBody(422, R"({"msg":"weak","weak_password":{"reasons":["pwned"]}})");
  // The body has no code field at all; the weak_password object alone sets the code.
  EXPECT_EQ(legacy.code(), "weak_password");
  EXPECT_EQ(legacy.details().toArray(), (QJsonArray{"pwned"}));
}

TEST(AuthErrorBody, TransportFailureKeepsTheOriginalTextAndIsRetryable) {
  const net::SocketError socket(net::SocketError::Reason::ConnectFailed, QStringLiteral("Connection refused"),
                                QUrl(QStringLiteral("https://abc.example.co/auth/v1/token?grant_type=password")));
  const AuthError e = authTransportError(std::make_exception_ptr(socket));
  // Zero means that no HTTP answer arrived; the error is still retryable, so that can't be judged
  // from the status ranges alone.
  EXPECT_EQ(e.status(), 0);
  EXPECT_TRUE(e.isRetryable());
  EXPECT_TRUE(e.message().startsWith("ClientException with SocketException: Connection refused"))
      << e.message().toStdString();
  EXPECT_FALSE(e.message().contains("grant_type")) << "the query stays out of the text";
  EXPECT_TRUE(e.toString().toLower().contains("socketexception"));
  EXPECT_EQ(e.kind(), "AuthRetryableFetchException");
}

class AuthRequestErrorTest : public AuthTest {};

TEST_F(AuthRequestErrorTest, SendTurnsAnswersAndFailuresIntoAuthErrors) {
  AuthRequest r;
  r.path = QStringLiteral("/token");
  http.enqueue(qor::test::ScriptedReply::fail(
      net::SocketError(net::SocketError::Reason::ConnectionReset, QStringLiteral("Connection reset by peer"))));
  try {
    run(sendAuthRequest(config(), r));
    // Reached only if the send returns normally. The handler takes AuthError alone, so a raw
    // SocketError that escaped unconverted would fail the test as well.
    FAIL() << "expected a failure";
  } catch (const AuthError& e) {
    EXPECT_TRUE(e.isRetryable());
    EXPECT_EQ(e.status(), 0);
    EXPECT_TRUE(e.message().contains("SocketException: Connection reset by peer"));
  }

  http.enqueue(errorReply(400, "invalid_credentials", "Invalid login credentials"));
  try {
    run(sendAuthRequest(config(), r));
    FAIL() << "expected a failure";
  } catch (const AuthError& e) {
    EXPECT_FALSE(e.isRetryable());
    EXPECT_EQ(e.status(), 400);
    EXPECT_EQ(e.code(), "invalid_credentials");
  }

  http.enqueue(qor::test::ScriptedReply::text(204, ""));
  // A 204 has no body to parse; it must give an empty result, not a parse error.
  EXPECT_TRUE(run(sendAuthRequest(config(), r)).isEmpty());
}

}  // namespace
}  // namespace qor::backend::test
