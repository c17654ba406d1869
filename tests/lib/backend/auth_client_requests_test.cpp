// What each auth call puts on the wire, and what it announces.
#include "lib/backend/auth_pkce.h"
#include "lib/net/net_errors.h"
#include "tests/lib/backend/auth_test_support.h"

#include <gtest/gtest.h>

namespace qor::backend::test {
namespace {

using qor::test::ScriptedHttpClient;
using qor::test::ScriptedReply;

// Fixture for tests that check requests field by field. A test queues the reply, runs one call,
// then reads the request from `http`, the announcements from `log` and what was saved from
// `store`.
class AuthRequestsTest : public AuthTest {
 protected:
  // Fully encoded, so the comparison sees the percent signs as they are sent; QUrl's default form
  // decodes some of them for reading.
  static QString urlOf(const net::HttpRequest& r) { return r.url.toString(QUrl::FullyEncoded); }
  static QJsonObject bodyOf(const net::HttpRequest& r) { return ScriptedHttpClient::jsonBody(r).toObject(); }

  // The apikey header carries the project key in both kinds of call. The bearer is what differs:
  // the same key while nobody is signed in, the access token for calls made for a user.
  static void expectAuthHeaders(const net::HttpRequest& r, const QString& bearer) {
    EXPECT_EQ(r.headers.valueOr("apikey"), kKey.toUtf8());
    EXPECT_EQ(r.headers.valueOr("Authorization"), "Bearer " + bearer.toUtf8());
    EXPECT_EQ(r.headers.valueOr("X-Client-Info"), "qor-backend/1.0");
    EXPECT_EQ(r.headers.valueOr("Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(r.headers.valueOr("X-Supabase-Api-Version"), "2024-01-01");
  }

  std::unique_ptr<AuthClient> signedInClient() {
    auto client = makeClient();
    http.enqueue(sessionReply("access-1", "refresh-1"));
    run(client->signInWithPassword("rider@example.com", "pw", "amber-windmill"));
    // Clears the test's log only. The client still remembers SignedIn as its latest event and
    // replays it to a new subscriber.
    log.changes.clear();
    return client;
  }
};

TEST_F(AuthRequestsTest, PasswordSignInSendsCredentialsAndCaptchaAndAnnouncesSignedIn) {
  auto client = makeClient();
  http.enqueue(sessionReply("access-1", "refresh-1"));
  // The spaces around the password belong to it: trimming would lock out a user who chose them.
  const Session s = run(client->signInWithPassword("rider@example.com", " pass word ", "amber-windmill"));

  ASSERT_EQ(http.requests().size(), 1);
  const auto& r = http.last();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(urlOf(r), "https://abc.example.co/auth/v1/token?grant_type=password");
  expectAuthHeaders(r, kKey);
  // Compares the whole body, so an extra or missing field fails as well as a wrong one.
  EXPECT_EQ(bodyOf(r), (QJsonObject{{"email", "rider@example.com"},
                                    {"password", " pass word "},
                                    {"gotrue_meta_security", QJsonObject{{"captcha_token", "amber-windmill"}}}}));

  EXPECT_EQ(s.accessToken, "access-1");
  EXPECT_EQ(client->currentSession(), s);
  EXPECT_EQ(client->currentUser()->id, "user-1");
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedIn});
  ASSERT_TRUE(log.changes.last().session.has_value());
  EXPECT_EQ(log.changes.last().session->accessToken, "access-1");
  EXPECT_EQ(storedSession()->value("refresh_token").toString(), "refresh-1");
}

// A refused sign-in leaves no trace: no session, no event, nothing in the store. The server's text
// and its code both reach the caller, who can show the one and decide by the other.
TEST_F(AuthRequestsTest, FailedSignInChangesNothing) {
  auto client = makeClient();
  http.enqueue(errorReply(400, "invalid_credentials", "Invalid login credentials"));
  try {
    run(client->signInWithPassword("rider@example.com", "wrong", "amber-windmill"));
    FAIL() << "expected a failure";
  } catch (const AuthError& e) {
    EXPECT_EQ(e.message(), "Invalid login credentials");
    EXPECT_EQ(e.code(), "invalid_credentials");
  }
  EXPECT_FALSE(client->currentSession());
  EXPECT_TRUE(log.changes.isEmpty());
  EXPECT_TRUE(store.contents().isEmpty());
}

TEST_F(AuthRequestsTest, SignUpSendsMetadataCaptchaAndChallengeAndKeepsTheVerifier) {
  auto client = makeClient();
  // The answer is a bare user without tokens, which is how the server says that the address must
  // be confirmed first. The client must not take it for a sign-in.
  http.enqueue(ScriptedReply::json(200, userJson("new-user")));  // confirmation needed
  const QJsonObject consent{{"consent", QJsonObject{{"terms", "2026-05-04"}, {"privacy", "2026-10-16"}}}};
  const AuthResponse answer =
      run(client->signUp({"new@example.com", "password1", consent, "amber-windmill", QString()}));

  const auto& r = http.last();
  EXPECT_EQ(urlOf(r), "https://abc.example.co/auth/v1/signup");
  expectAuthHeaders(r, kKey);
  const QJsonObject body = bodyOf(r);
  EXPECT_EQ(body.value("email").toString(), "new@example.com");
  EXPECT_EQ(body.value("password").toString(), "password1");
  EXPECT_EQ(body.value("data").toObject(), consent);
  EXPECT_EQ(body.value("gotrue_meta_security").toObject(), (QJsonObject{{"captcha_token", "amber-windmill"}}));
  EXPECT_EQ(body.value("code_challenge_method").toString(), "s256");
  // The six are email, password, data, gotrue_meta_security, code_challenge and
  // code_challenge_method; the count catches a field that none of the checks above names.
  EXPECT_EQ(body.size(), 6);

  ASSERT_TRUE(store.contents().contains(kVerifierKey));
  const QString stored = store.contents().value(kVerifierKey);
  // The part after a slash is where a stored verifier is marked as belonging to a password
  // recovery, so a plain sign-up must have none.
  EXPECT_FALSE(stored.contains('/')) << "a sign-up is not a recovery";
  // The server gets the challenge and the store keeps the verifier it was made from. Had the two
  // come from different values, the exchange after the confirmation link could not succeed.
  EXPECT_EQ(body.value("code_challenge").toString(), pkceChallenge(stored));

  EXPECT_FALSE(answer.session);
  EXPECT_EQ(answer.user->id, "new-user");
  EXPECT_FALSE(client->currentSession());
  EXPECT_TRUE(log.changes.isEmpty());
}

// Where no confirmation is needed the same call returns a session and counts as a sign-in. The
// verifier saved for a link is then removed, so it cannot be mistaken for that of a later request.
TEST_F(AuthRequestsTest, SignUpWithImmediateSessionSignsIn) {
  auto client = makeClient();
  http.enqueue(sessionReply("access-1", "refresh-1"));
  const AuthResponse answer = run(client->signUp({"new@example.com", "password1", {}, "amber-windmill", QString()}));
  ASSERT_TRUE(answer.session);
  EXPECT_EQ(bodyOf(http.last()).value("data").toObject(), QJsonObject{});
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedIn});
  EXPECT_FALSE(store.contents().contains(kVerifierKey)) << "no link will follow";
}

TEST_F(AuthRequestsTest, ResendAndResetRequests) {
  auto client = makeClient();
  http.enqueue(ScriptedReply::json(200, QJsonObject{}));
  run(client->resendSignUp("new@example.com"));
  EXPECT_EQ(urlOf(http.last()), "https://abc.example.co/auth/v1/resend");
  expectAuthHeaders(http.last(), kKey);
  // The body holds the type and the address and nothing more: unlike the sign-up, a resend sends
  // neither captcha nor challenge.
  EXPECT_EQ(bodyOf(http.last()), (QJsonObject{{"type", "signup"}, {"email", "new@example.com"}}));

  http.enqueue(ScriptedReply::json(200, QJsonObject{}));
  run(client->resetPasswordForEmail("rider@example.com", "qor://auth/reset-password", "amber-windmill"));
  const auto& r = http.last();
  // The redirect target travels in the query, not in the body, with its colon and slashes encoded.
  EXPECT_EQ(urlOf(r), "https://abc.example.co/auth/v1/recover?redirect_to=qor%3A%2F%2Fauth%2Freset-password");
  expectAuthHeaders(r, kKey);
  const QJsonObject body = bodyOf(r);
  EXPECT_EQ(body.value("email").toString(), "rider@example.com");
  EXPECT_EQ(body.value("code_challenge_method").toString(), "s256");
  EXPECT_EQ(body.value("gotrue_meta_security").toObject(), (QJsonObject{{"captcha_token", "amber-windmill"}}));
  // fromStored() splits the stored text into the verifier and the recovery mark. The mark lets the
  // client know later, when the link comes back, that it belongs to a password reset.
  const PkceVerifier stored = PkceVerifier::fromStored(store.contents().value(kVerifierKey));
  EXPECT_TRUE(stored.passwordRecovery);
  EXPECT_EQ(store.contents().value(kVerifierKey), stored.verifier + "/PASSWORD_RECOVERY");
  // Made from the verifier alone; with the mark included the challenge would not match at the
  // exchange.
  EXPECT_EQ(body.value("code_challenge").toString(), pkceChallenge(stored.verifier));
}

// The target has a query of its own. Left unencoded, its "&y=" would end the redirect_to value and
// start another parameter of the recover request, and the target would arrive cut short.
TEST_F(AuthRequestsTest, RedirectTargetIsEncodedInFull) {
  auto client = makeClient();
  http.enqueue(ScriptedReply::json(200, QJsonObject{}));
  run(client->resetPasswordForEmail("a@b.c", "qor://auth/reset-password?x=1&y=a b", {}));
  EXPECT_EQ(http.last().url.query(QUrl::FullyEncoded),
            "redirect_to=qor%3A%2F%2Fauth%2Freset-password%3Fx%3D1%26y%3Da%20b");
  EXPECT_EQ(bodyOf(http.last()).value("gotrue_meta_security").toObject(), QJsonObject{});
}

TEST_F(AuthRequestsTest, VerifyEveryTypeByEmailOrTokenHash) {
  const std::pair<AuthClient::OtpType, const char*> types[] = {
      {AuthClient::OtpType::Signup, "signup"},     {AuthClient::OtpType::Email, "email"},
      {AuthClient::OtpType::Recovery, "recovery"}, {AuthClient::OtpType::Magiclink, "magiclink"},
      {AuthClient::OtpType::Invite, "invite"},     {AuthClient::OtpType::EmailChange, "email_change"},
  };
  auto client = makeClient();
  // One client serves all the cases, so each verification replaces the session of the one before.
  // The log is cleared at the start of each round for the exact comparison of events.
  for (const auto& [type, name] : types) {
    log.changes.clear();
    http.enqueue(sessionReply("access", "refresh"));
    run(client->verifyOtp(AuthClient::VerifyOtpParams::byEmail(type, "rider@example.com", "123456")));
    EXPECT_EQ(urlOf(http.last()), "https://abc.example.co/auth/v1/verify");
    expectAuthHeaders(http.last(), kKey);
    EXPECT_EQ(bodyOf(http.last()), (QJsonObject{{"type", name}, {"email", "rider@example.com"}, {"token", "123456"}}));
    // A recovery code also yields a session, but is announced as its own event, so that the app
    // can ask for a new password instead of treating it as an ordinary sign-in.
    const AuthEvent expected =
        type == AuthClient::OtpType::Recovery ? AuthEvent::PasswordRecovery : AuthEvent::SignedIn;
    EXPECT_EQ(log.events(), QList<AuthEvent>{expected}) << name;

    http.enqueue(sessionReply("access", "refresh"));
    // The hash stands in for address and code together, so no email goes with it.
    run(client->verifyOtp(AuthClient::VerifyOtpParams::byTokenHash(type, "hash-abc")));
    EXPECT_EQ(bodyOf(http.last()), (QJsonObject{{"type", name}, {"token_hash", "hash-abc"}}));
  }
}

// A wrong or old code is told apart by "otp_expired"; the status alone, 403, is shared by other
// refusals.
TEST_F(AuthRequestsTest, ExpiredCodeIsReportedWithItsCode) {
  auto client = makeClient();
  http.enqueue(errorReply(403, "otp_expired", "Token has expired or is invalid"));
  try {
    run(client->verifyOtp(
        AuthClient::VerifyOtpParams::byEmail(AuthClient::OtpType::Recovery, "rider@example.com", "000000")));
    FAIL() << "expected a failure";
  } catch (const AuthError& e) {
    EXPECT_EQ(e.status(), 403);
    EXPECT_EQ(e.code(), "otp_expired");
  }
  EXPECT_FALSE(client->currentSession());
}

TEST_F(AuthRequestsTest, UserCallsCarryTheAccessToken) {
  auto client = signedInClient();
  // Differs from the user received at sign-in by the "display" value, so the checks below can tell
  // the fresh user from the old one.
  QJsonObject fresh = userJson();
  fresh.insert("user_metadata", QJsonObject{{"display", "R"}});
  http.enqueue(ScriptedReply::json(200, fresh));
  const User u = run(client->getUser());
  EXPECT_EQ(http.last().method, "GET");
  EXPECT_EQ(urlOf(http.last()), "https://abc.example.co/auth/v1/user");
  expectAuthHeaders(http.last(), "access-1");
  EXPECT_TRUE(http.last().body.isEmpty());
  EXPECT_EQ(u.userMetadata.value("display").toString(), "R");
  // Reading the user is no change to the session, so listeners hear nothing.
  EXPECT_TRUE(log.changes.isEmpty());

  http.enqueue(ScriptedReply::json(200, fresh));
  AuthClient::UserAttributes attrs;
  // Only the password is set, and the body check below requires that attributes left unset are not
  // sent, not even as empty values.
  attrs.password = "new-password";
  run(client->updateUser(attrs));
  EXPECT_EQ(http.last().method, "PUT");
  EXPECT_EQ(urlOf(http.last()), "https://abc.example.co/auth/v1/user");
  expectAuthHeaders(http.last(), "access-1");
  EXPECT_EQ(bodyOf(http.last()), (QJsonObject{{"password", "new-password"}}));
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::UserUpdated});
  EXPECT_EQ(client->currentUser()->userMetadata.value("display").toString(), "R");
  // The user inside the saved session has to be replaced too; otherwise a restart would bring back
  // the data from before the update.
  EXPECT_EQ(QJsonDocument::fromJson(store.contents().value(kSessionKey).toUtf8())
                .object()
                .value("user")
                .toObject()
                .value("user_metadata")
                .toObject()
                .value("display")
                .toString(),
            "R");
}

// Without a session there is no access token to send, so both calls throw before anything goes
// out.
TEST_F(AuthRequestsTest, UserCallsWithoutSessionFailLocally) {
  auto client = makeClient();
  EXPECT_THROW(run(client->getUser()), AuthError);
  EXPECT_THROW(run(client->updateUser({})), AuthError);
  EXPECT_TRUE(http.requests().isEmpty());
}

// A refused update must not be announced as UserUpdated. The caller recognises the reason by its
// code, not by the server's wording.
TEST_F(AuthRequestsTest, SamePasswordIsReported) {
  auto client = signedInClient();
  http.enqueue(errorReply(422, "same_password", "New password should be different from the old password."));
  AuthClient::UserAttributes attrs;
  attrs.password = "pw";
  try {
    run(client->updateUser(attrs));
    FAIL();
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "same_password");
  }
  EXPECT_TRUE(log.changes.isEmpty());
}

TEST_F(AuthRequestsTest, SignOutAnnouncesBeforeCallingTheServer) {
  auto client = signedInClient();
  // A verifier from some unfinished flow, put there to see that signing out clears it together
  // with the session.
  run(store.write(kVerifierKey, "left-over"));
  // No request count can be -1, so the value also shows when the event never came.
  int requestsWhenAnnounced = -1;
  // Notes how many requests had gone out at the moment of the announcement, which is what proves
  // the order; the final lists could not.
  client->subscribe(&context, [&](AuthChange c) {
    if (c.event == AuthEvent::SignedOut) requestsWhenAnnounced = http.requests().size();
  });
  log.changes.clear();  // subscribe replayed the latest event
  const int before = http.requests().size();
  http.enqueue(ScriptedReply::text(204, ""));
  run(client->signOut());

  EXPECT_EQ(requestsWhenAnnounced, before) << "signedOut comes before the server call";
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedOut});
  EXPECT_FALSE(log.changes.last().session);
  ASSERT_EQ(http.requests().size(), before + 1);
  const auto& r = http.last();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(urlOf(r), "https://abc.example.co/auth/v1/logout?scope=local");
  // The session is already gone locally when this request is sent, so the token has to be set
  // aside before the session is cleared.
  expectAuthHeaders(r, "access-1");
  EXPECT_FALSE(client->currentSession());
  EXPECT_TRUE(store.contents().isEmpty()) << "session and verifier are gone";
}

// Signing out has to work for the user whatever the server says. The answers cover a token it no
// longer accepts, a session or user it does not know, an error of its own and no connection at
// all; none of them may reach the caller.
TEST_F(AuthRequestsTest, SignOutIgnoresServerRefusalsAndFailures) {
  const ScriptedReply answers[] = {
      errorReply(401, "bad_jwt", "invalid JWT"),
      errorReply(403, "session_not_found", "Session not found"),
      errorReply(404, "user_not_found", "User not found"),
      errorReply(500, "unexpected_failure", "boom"),
      ScriptedReply::fail(net::SocketError(net::SocketError::Reason::ConnectFailed, "Connection refused")),
  };
  for (const ScriptedReply& answer : answers) {
    auto client = signedInClient();
    http.enqueue(answer);
    EXPECT_NO_THROW(run(client->signOut(AuthClient::SignOutScope::Global)));
    EXPECT_TRUE(http.last().url.toString().endsWith("/logout?scope=global"));
    EXPECT_FALSE(client->currentSession());
    EXPECT_FALSE(store.contents().contains(kSessionKey));
    EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedOut});
  }
}

// The event comes even when nobody was signed in, so a caller waiting for it is not left hanging.
// There is no token, hence no server call.
TEST_F(AuthRequestsTest, SignOutWithoutSessionStillAnnouncesAndCallsNobody) {
  auto client = makeClient();
  run(client->signOut());
  EXPECT_TRUE(http.requests().isEmpty());
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedOut});
}

TEST_F(AuthRequestsTest, SignOutWithExpiredTokenGetsOneLastTokenToEndTheServerSession) {
  auto client = signedInClient();
  // The session lasts an hour, so the access token has now run out and the server would not accept
  // it for the logout.
  clock.advance(3600s);
  // The order matters: the first reply answers the refresh, the second the logout that uses the
  // new token.
  http.enqueue(sessionReply("access-last", "refresh-last"));
  http.enqueue(ScriptedReply::text(204, ""));
  run(client->signOut(AuthClient::SignOutScope::Global));
  // Sign-in, refresh and logout make three. The check also guards the index below, where the
  // request before the last is the refresh.
  ASSERT_GE(http.requests().size(), 3);
  const auto& refresh = http.requests()[http.requests().size() - 2];
  EXPECT_EQ(urlOf(refresh), "https://abc.example.co/auth/v1/token?grant_type=refresh_token");
  expectAuthHeaders(http.last(), "access-last");
  EXPECT_FALSE(client->currentSession()) << "the last token is not kept";
  EXPECT_FALSE(store.contents().contains(kSessionKey));
  // The extra refresh stays out of the events: a TokenRefreshed would tell listeners of a session
  // that has already ended.
  EXPECT_EQ(log.events(), QList<AuthEvent>{AuthEvent::SignedOut});
}

// With this scope the other sessions end and this one stays, so nothing is cleared or announced.
TEST_F(AuthRequestsTest, SignOutOthersKeepsThisSession) {
  auto client = signedInClient();
  http.enqueue(ScriptedReply::text(204, ""));
  run(client->signOut(AuthClient::SignOutScope::Others));
  EXPECT_TRUE(http.last().url.toString().endsWith("/logout?scope=others"));
  EXPECT_TRUE(client->currentSession());
  EXPECT_TRUE(log.changes.isEmpty());

  http.enqueue(errorReply(500, "unexpected_failure", "boom"));
  // Here a server failure is thrown, unlike in the other scopes: the server call is all this
  // sign-out does, and the caller must learn that it did not happen.
  EXPECT_THROW(run(client->signOut(AuthClient::SignOutScope::Others)), AuthError);
  http.enqueue(errorReply(404, "session_not_found", "gone"));
  // An unknown session is no failure, as there is nothing left to end.
  EXPECT_NO_THROW(run(client->signOut(AuthClient::SignOutScope::Others)));
}

TEST_F(AuthRequestsTest, NewListenerGetsTheLatestEventAtOnce) {
  auto client = signedInClient();
  QList<AuthChange> seen;
  QObject listener;
  // The event arrives during subscribe() itself, before any event loop runs, so a late listener
  // knows the state at once and need not ask for it.
  client->subscribe(&listener, [&](AuthChange c) { seen.append(c); });
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].event, AuthEvent::SignedIn);
  EXPECT_EQ(seen[0].session->accessToken, "access-1");
  run(client->signOut());
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[1].event, AuthEvent::SignedOut);
  EXPECT_EQ(client->lastEvent()->event, AuthEvent::SignedOut);
}

}  // namespace
}  // namespace qor::backend::test
