// Secrets (tokens, passwords, captcha answers, verifiers) reach the store and
// the wire only: never a log line, an error text or another key.
#include "lib/backend/auth_pkce.h"
#include "lib/net/net_errors.h"
#include "tests/lib/backend/auth_test_support.h"

#include <gtest/gtest.h>

namespace qor::backend::test {
namespace {

using qor::test::ScriptedReply;

class AuthSecretsTest : public AuthTest {};

// Takes one client through sign-in, automatic refresh, recovery and sign-out while collecting log
// lines and error texts, then searches both for the listed secrets at the end.
TEST_F(AuthSecretsTest, SecretsStayOutOfLogsAndErrors) {
  const QStringList secrets{"SECRET-ACCESS-1", "SECRET-REFRESH-1", "SECRET-ACCESS-2",       "SECRET-REFRESH-2",
                            "SECRET-PASSWORD", "SECRET-CAPTCHA",   "SECRET-RECOVERY-ACCESS"};
  // Starts before the client exists, so lines from its construction and initialize() are covered
  // as well.
  LogCapture logs;
  QStringList errorTexts;
  auto noteFailure = [&](const std::exception& e) { errorTexts.append(errorText(e)); };

  auto client = makeClient();
  run(client->initialize());

  http.enqueue(errorReply(400, "invalid_credentials", "Invalid login credentials"));
  try {
    run(client->signInWithPassword("rider@example.com", "SECRET-PASSWORD", "SECRET-CAPTCHA"));
  } catch (const std::exception& e) {
    noteFailure(e);
  }
  http.enqueue(ScriptedReply::json(200, sessionJson("SECRET-ACCESS-1", "SECRET-REFRESH-1", 40)));
  run(client->signInWithPassword("rider@example.com", "SECRET-PASSWORD", "SECRET-CAPTCHA"));

  // An automatic refresh that fails, then one that works.
  http.enqueue(
      ScriptedReply::fail(net::SocketError(net::SocketError::Reason::ConnectFailed, "Connection refused",
                                           QUrl("https://abc.example.co/auth/v1/token?grant_type=refresh_token"))));
  http.enqueue(ScriptedReply::json(200, sessionJson("SECRET-ACCESS-2", "SECRET-REFRESH-2", 3600)));
  // The session lasts 40 s, so 20 s remain after this step and the refresh starts without a call
  // from the test. Both replies must be queued beforehand: the first attempt takes the dropped
  // connection, the retry takes the second pair, and the check below reads the result directly.
  clock.advance(20s);
  EXPECT_EQ(client->currentSession()->accessToken, "SECRET-ACCESS-2");

  // A recovery e-mail and its link.
  http.enqueue(ScriptedReply::json(200, QJsonObject{}));
  run(client->resetPasswordForEmail("rider@example.com", "qor://auth/reset-password", "SECRET-CAPTCHA"));
  // The verifier is generated, so it can't be in the list above, and it must be read before the
  // exchange removes it from the store. An empty one would match every log line, hence the
  // assertion.
  const QString verifier = PkceVerifier::fromStored(store.contents().value(kVerifierKey)).verifier;
  ASSERT_FALSE(verifier.isEmpty());
  http.enqueue(sessionReply("SECRET-RECOVERY-ACCESS", "SECRET-RECOVERY-REFRESH"));
  run(client->exchangeCodeForSession("code-1"));

  // The store holds the session under its key, as JSON, and nothing else.
  EXPECT_EQ(store.contents().keys(), QStringList{kSessionKey});
  EXPECT_EQ(storedSession()->value("access_token").toString(), "SECRET-RECOVERY-ACCESS");

  http.enqueue(errorReply(500, "unexpected_failure", "boom"));
  // A 500 from the server neither throws here nor keeps the session: the stored copy goes anyway.
  run(client->signOut());
  EXPECT_TRUE(store.contents().isEmpty());

  // Without this, a run that logged nothing would pass the loop below unchecked.
  ASSERT_FALSE(logs.lines().isEmpty());
  for (const QString& line : logs.lines()) {
    for (const QString& secret : secrets) EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    EXPECT_FALSE(line.contains(verifier)) << line.toStdString();
    // The URL inside the scripted socket error carries this parameter, so logging that error
    // unfiltered would show up here.
    EXPECT_FALSE(line.contains("grant_type")) << "no query strings either: " << line.toStdString();
  }
  for (const QString& text : errorTexts)
    for (const QString& secret : secrets) EXPECT_FALSE(text.contains(secret)) << text.toStdString();
}

TEST_F(AuthSecretsTest, TokensTravelOnlyWhereTheProtocolPutsThem) {
  auto client = makeClient();
  http.enqueue(ScriptedReply::json(200, sessionJson("SECRET-ACCESS-1", "SECRET-REFRESH-1", 10, unixNow() + 10)));
  run(client->signInWithPassword("rider@example.com", "pw", "captcha"));
  http.enqueue(sessionReply("SECRET-ACCESS-2", "SECRET-REFRESH-2"));
  // The session has only 10 s left, so asking for the token refreshes it first.
  run(client->accessToken());
  http.enqueue(ScriptedReply::text(204, ""));
  run(client->signOut());

  for (const auto& r : http.requests()) {
    const QString url = r.url.toString(QUrl::FullyEncoded);
    EXPECT_FALSE(url.contains("SECRET")) << "never in a URL: " << url.toStdString();
    const bool isRefresh = url.endsWith("grant_type=refresh_token");
    // Checks both directions: the refresh must carry the old refresh token in its body, and
    // sign-in and sign-out must not.
    EXPECT_EQ(r.body.contains("SECRET-REFRESH-1"), isRefresh) << url.toStdString();
  }
}

}  // namespace
}  // namespace qor::backend::test
