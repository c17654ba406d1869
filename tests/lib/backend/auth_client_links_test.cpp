// Callback links: errors first, PKCE exchange exactly once, implicit tokens.
#include "lib/backend/auth_pkce.h"
#include "lib/net/net_errors.h"
#include "tests/lib/backend/auth_test_support.h"

#include <gtest/gtest.h>

namespace qor::backend::test {
namespace {

using qor::test::ScriptedHttpClient;
using qor::test::ScriptedReply;

const QString kCode = QStringLiteral("7d3c1a9e-0b7f-4a51-9d1b-2f1c3e5a7b90");
// The grant type is part of the match, so that exchanges() counts code exchanges and not
// refreshes.
const QString kPkcePath = QStringLiteral("/auth/v1/token?grant_type=pkce");

class AuthLinksTest : public AuthTest {
 protected:
  // Puts a verifier in the store directly, in the form the client reads back, so a test can start
  // at the link without first running a sign-up or a password reset.
  void keepVerifier(const QString& verifier, bool recovery = false) {
    run(store.write(kVerifierKey, PkceVerifier{verifier, recovery}.toStored()));
  }
  static QUrl callback(const QString& tail) { return QUrl(QStringLiteral("qor://auth/callback") + tail); }
  int exchanges() const { return requestsTo(kPkcePath); }
};

TEST_F(AuthLinksTest, CodeIsExchangedWithTheStoredVerifier) {
  keepVerifier("verifier-abc");
  auto client = makeClient();
  // Replies are scripted before the call that uses them, in the order the requests will be sent.
  http.enqueue(sessionReply("access-1", "refresh-1"));
  const Session s = run(client->getSessionFromUrl(callback("?code=" + kCode)));

  ASSERT_EQ(exchanges(), 1);
  const auto& r = http.last();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.url.toString(QUrl::FullyEncoded), "https://abc.example.co/auth/v1/token?grant_type=pkce");
  EXPECT_EQ(r.headers.valueOr("Authorization"), "Bearer " + kKey.toUtf8());
  // The whole body is compared, so an extra field would fail as well as a missing one.
  EXPECT_EQ(ScriptedHttpClient::jsonBody(r).toObject(),
            (QJsonObject{{"auth_code", kCode}, {"code_verifier", "verifier-abc"}}));
  EXPECT_EQ(s.accessToken, "access-1");
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedIn});
  // A verifier belongs to one code: once the exchange succeeds it leaves the store, and the
  // session takes its place.
  EXPECT_FALSE(store.contents().contains(kVerifierKey)) << "spent once exchanged";
  EXPECT_TRUE(store.contents().contains(kSessionKey));
}

TEST_F(AuthLinksTest, SignUpThenLinkUsesTheVerifierOfThatSignUp) {
  auto client = makeClient();
  http.enqueue(ScriptedReply::json(200, userJson()));
  run(client->signUp({"new@example.com", "password1", {}, "amber-windmill", QString()}));
  // Read now, because http.last() will be the exchange request after the next call.
  const QString challenge = ScriptedHttpClient::jsonBody(http.last()).toObject().value("code_challenge").toString();

  http.enqueue(sessionReply("access-1", "refresh-1"));
  run(client->exchangeCodeForSession(kCode));
  const QString verifier = ScriptedHttpClient::jsonBody(http.last()).toObject().value("code_verifier").toString();
  // Sign-up sent only the challenge, and the exchange sends the verifier. Deriving the challenge
  // again shows that both came from the same pair; a verifier made anew in between would not
  // match.
  EXPECT_EQ(pkceChallenge(verifier), challenge);
}

TEST_F(AuthLinksTest, LinkDeliveredTwiceWhileExchangingIsExchangedOnce) {
  keepVerifier("verifier-abc");
  auto client = makeClient();
  Completer<> gate;
  ScriptedReply held = sessionReply("access-1", "refresh-1");
  // The reply is held until gate.complete(), which keeps the first exchange in flight while the
  // second call comes in.
  held.gate = gate;
  http.enqueue(std::move(held));

  // The client's own link watch and the callback page both see the link.
  auto fromWatch = client->getSessionFromUrl(callback("?code=" + kCode));
  // A single reply is scripted, so this call has to join the running exchange. Both callers get
  // its session, and one SignedIn event is logged.
  auto fromPage = client->exchangeCodeForSession(kCode);
  gate.complete();
  EXPECT_EQ(run(std::move(fromWatch)).accessToken, "access-1");
  EXPECT_EQ(run(std::move(fromPage)).accessToken, "access-1");
  EXPECT_EQ(exchanges(), 1);
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedIn});
}

TEST_F(AuthLinksTest, LinkDeliveredAgainLaterIsNotExchangedAgain) {
  keepVerifier("verifier-abc");
  auto client = makeClient();
  http.enqueue(sessionReply("access-1", "refresh-1"));
  run(client->getSessionFromUrl(callback("?code=" + kCode)));

  // Again while its session stands (refreshes included): that session.
  http.enqueue(sessionReply("access-2", "refresh-2"));
  // Replaces access-1 by access-2. The repeated link must then answer with the current session,
  // not with the remembered result of the exchange, whose token is out of date.
  run(client->refreshSession());
  EXPECT_EQ(run(client->getSessionFromUrl(callback("?code=" + kCode))).accessToken, "access-2");
  EXPECT_EQ(run(client->exchangeCodeForSession(kCode)).accessToken, "access-2");
  EXPECT_EQ(client->currentSession()->accessToken, "access-2") << "the answer is a copy";
  EXPECT_EQ(exchanges(), 1);

  // After a sign-out the link is spent.
  http.enqueue(ScriptedReply::text(204, ""));
  run(client->signOut());
  try {
    run(client->exchangeCodeForSession(kCode));
    // FAIL() records the failure and returns from the test; it throws no AuthError, so the handler
    // below cannot swallow it.
    FAIL();
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "flow_state_not_found");
  }
  // The refusal came from the client's own memory of the code: the count is unchanged and no reply
  // was scripted for it.
  EXPECT_EQ(exchanges(), 1);
  EXPECT_FALSE(client->currentSession());
}

TEST_F(AuthLinksTest, RecoveryLinkAnnouncesPasswordRecovery) {
  auto client = makeClient();
  http.enqueue(ScriptedReply::json(200, QJsonObject{}));
  // Has to come before the link: the reset request leaves the verifier that the exchange needs, as
  // no keepVerifier() is called here. The link itself carries no type, yet the event must be
  // PasswordRecovery and not SignedIn.
  run(client->resetPasswordForEmail("rider@example.com", "qor://auth/reset-password", "amber-windmill"));
  http.enqueue(sessionReply("recovery-access", "recovery-refresh"));
  run(client->getSessionFromUrl(QUrl("qor://auth/reset-password?code=" + kCode)));
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::PasswordRecovery});
  EXPECT_EQ(client->currentSession()->accessToken, "recovery-access");
}

TEST_F(AuthLinksTest, RefusedExchangeSpendsTheVerifierAndRepeatsItsRefusal) {
  keepVerifier("verifier-abc");
  auto client = makeClient();
  http.enqueue(errorReply(422, "flow_state_expired", "Flow state has expired"));
  EXPECT_THROW(run(client->exchangeCodeForSession(kCode)), AuthError);
  // The server has answered, so the code is settled and its verifier goes. The second call reports
  // the same error code from memory, with one request in total and no event logged.
  EXPECT_FALSE(store.contents().contains(kVerifierKey));
  try {
    run(client->exchangeCodeForSession(kCode));
    FAIL();
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "flow_state_expired");
  }
  EXPECT_EQ(exchanges(), 1);
  EXPECT_TRUE(log.changes.isEmpty());
}

TEST_F(AuthLinksTest, UnansweredExchangeKeepsTheVerifierForARetry) {
  keepVerifier("verifier-abc");
  auto client = makeClient();
  // No connection means no answer, so the code may still be good. The error is marked retryable
  // and the verifier stays, unlike after a refusal by the server; the second attempt then sends a
  // real request, which makes two.
  http.enqueue(ScriptedReply::fail(
      net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("Network is unreachable"))));
  try {
    run(client->exchangeCodeForSession(kCode));
    FAIL();
  } catch (const AuthError& e) {
    EXPECT_TRUE(e.isRetryable());
    EXPECT_TRUE(e.message().contains("SocketException"));
  }
  EXPECT_TRUE(store.contents().contains(kVerifierKey));

  http.enqueue(sessionReply("access-1", "refresh-1"));
  EXPECT_EQ(run(client->exchangeCodeForSession(kCode)).accessToken, "access-1");
  EXPECT_EQ(exchanges(), 2);
}

TEST_F(AuthLinksTest, MissingVerifierFailsWithoutAskingTheServer) {
  auto client = makeClient();
  try {
    run(client->exchangeCodeForSession(kCode));
    FAIL();
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "pkce_code_verifier_not_found");
    EXPECT_FALSE(e.isRetryable());
  }
  // Without a verifier the exchange could not succeed, so the code is not sent at all. An empty
  // code ends the same way below.
  EXPECT_TRUE(http.requests().isEmpty());
  EXPECT_THROW(run(client->exchangeCodeForSession(QString())), AuthError);
  EXPECT_TRUE(http.requests().isEmpty());
}

TEST_F(AuthLinksTest, ErrorsComeFirst) {
  keepVerifier("verifier-abc");
  auto client = makeClient();
  // Each link pairs an error with something that could otherwise sign in: a code in the query with
  // the error in the fragment, both in the query, or a set of tokens beside the description. The
  // error must win wherever it stands.
  const QUrl links[] = {
      callback("?code=" + kCode +
               "#error=access_denied&error_code=otp_expired&error_description=Email+link+is+invalid"),
      callback("?error_description=Email+link+is+invalid&code=" + kCode),
      callback("#access_token=a&refresh_token=r&expires_in=3600&error_description=Email+link+is+invalid"),
  };
  for (const QUrl& link : links) {
    try {
      run(client->getSessionFromUrl(link));
      FAIL() << link.toString().toStdString();
    } catch (const AuthError& e) {
      EXPECT_EQ(e.message(), "Email link is invalid");
    }
  }
  EXPECT_TRUE(http.requests().isEmpty());
  // Nothing was tried, so the verifier is not spent and a good link of the same flow can still be
  // exchanged.
  EXPECT_TRUE(store.contents().contains(kVerifierKey));
  EXPECT_FALSE(client->currentSession());
}

TEST_F(AuthLinksTest, ImplicitTokensAreCheckedAndStored) {
  auto client = makeClient();
  http.enqueue(ScriptedReply::json(200, userJson("user-9")));
  const QUrl link = callback(
      "#access_token=implicit-access&expires_in=3600&refresh_token=implicit-refresh"
      "&token_type=bearer&type=signup");
  // There is no code to exchange here. The client asks the server for the user with the link's own
  // access token, and the session is built from that answer and the tokens in the fragment.
  const Session s = run(client->getSessionFromUrl(link));

  ASSERT_EQ(http.requests().size(), 1);
  EXPECT_EQ(http.last().method, "GET");
  EXPECT_EQ(http.last().url.toString(QUrl::FullyEncoded), "https://abc.example.co/auth/v1/user");
  EXPECT_EQ(http.last().headers.valueOr("Authorization"), "Bearer implicit-access");
  EXPECT_EQ(s.user.id, "user-9");
  // expires_in is a duration from now; the session keeps the moment itself, so 3600 becomes the
  // present time plus one hour.
  EXPECT_EQ(s.expiresAt, unixNow() + 3600);
  EXPECT_EQ(storedSession()->value("refresh_token").toString(), "implicit-refresh");
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedIn});

  // The same link again is not replayed.
  run(client->getSessionFromUrl(link));
  // One reply was scripted and already used, so the repeat has to be recognised before any
  // request; it logs no second event either.
  EXPECT_EQ(http.requests().size(), 1);
  EXPECT_EQ(log.changes.size(), 1);
}

TEST_F(AuthLinksTest, ImplicitRecoveryAndRejectedTokens) {
  auto client = makeClient();
  http.enqueue(ScriptedReply::json(200, userJson()));
  // An implicit link names its own kind: type=recovery turns the event into PasswordRecovery,
  // where type=signup gave SignedIn.
  run(client->getSessionFromUrl(
      callback("#access_token=r-access&expires_in=3600&refresh_token=r-refresh&token_type=bearer&type=recovery")));
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::PasswordRecovery});

  http.enqueue(errorReply(403, "bad_jwt", "invalid JWT"));
  // The user request checks the tokens before they replace anything, so a 403 leaves the recovery
  // session in place.
  EXPECT_THROW(run(client->getSessionFromUrl(callback("#access_token=forged&expires_in=3600&refresh_token=x"))),
               AuthError);
  EXPECT_EQ(client->currentSession()->accessToken, "r-access") << "rejected tokens are not kept";

  // A user answer without an id would make a session that is never renewed
  // nor ended: it is refused as a refresh answer without a user is.
  for (const QJsonObject& user : {QJsonObject{{"email", "x@example.com"}}, QJsonObject{{"id", ""}}}) {
    http.enqueue(ScriptedReply::json(200, user));
    EXPECT_THROW(run(client->getSessionFromUrl(
                     callback("#access_token=nobody&expires_in=3600&refresh_token=nobody-refresh&token_type=bearer"))),
                 AuthError);
    EXPECT_EQ(client->currentSession()->accessToken, "r-access") << "the session of no one is not kept";
    // The stored session is checked beside the one in memory, since a write made before the check
    // would bring the refused tokens back at the next start.
    EXPECT_EQ(storedSession()->value("refresh_token").toString(), "r-refresh");
  }
  // Still the one event of the first link: the three refused ones logged nothing.
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::PasswordRecovery});
}

TEST_F(AuthLinksTest, LinkWithoutAuthParametersIsRefused) {
  auto client = makeClient();
  EXPECT_FALSE(AuthClient::isAuthCallback(callback("")));
  EXPECT_TRUE(AuthClient::isAuthCallback(callback("?code=" + kCode)));
  EXPECT_THROW(run(client->getSessionFromUrl(callback("?x=1"))), AuthError);
  // An access token alone is an incomplete set, with no refresh token or lifetime to build a
  // session from, so it is refused before the user is asked for.
  EXPECT_THROW(run(client->getSessionFromUrl(callback("#access_token=only"))), AuthError);
  EXPECT_TRUE(http.requests().isEmpty());
}

}  // namespace
}  // namespace qor::backend::test
