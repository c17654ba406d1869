#pragma once

#include "tests/support/fake_backend/fake_http.h"
#include "tests/support/fake_backend/fake_jwt.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>

#include <functional>
#include <optional>
#include <variant>

namespace qor::test {

struct FakeUser {
  QString id;
  QString email;
  QByteArray passwordHash;  // SHA-256 of the password
  QJsonObject userMetadata;
  QJsonObject appMetadata;
  bool confirmed = true;
  QDateTime createdAt;
  QDateTime updatedAt;
  QDateTime confirmedAt;
  QDateTime lastSignInAt;
  QString newEmail;  // an e-mail change waiting for its confirmation
};

// A message the fake auth would have e-mailed: the one-time code, its hash and,
// for PKCE flows, the auth code the link would carry (?code=...).
struct FakeEmail {
  QString type;  // signup, recovery, email_change, magiclink
  QString email;
  QString token;
  QString tokenHash;
  QString authCode;
  QString redirectTo;
};

// The accounts and sessions behind /auth/v1, answering as GoTrue does.
class FakeAuth {
 public:
  explicit FakeAuth(const FakeJwt& jwt) : jwt_(jwt) {}
  FakeAuth(const FakeAuth&) = delete;
  FakeAuth& operator=(const FakeAuth&) = delete;

  // Adds a confirmed user; returns its id (a UUID, or `id` when given).
  QString addUser(const QString& email, const QString& password, const QJsonObject& userMetadata = {},
                  const QString& id = {});
  std::optional<FakeUser> user(const QString& id) const;
  std::optional<FakeUser> userByEmail(const QString& email) const;
  void setConfirmed(const QString& userId, bool confirmed);
  // The user as the API shows it.
  QJsonObject userJson(const QString& userId) const;

  // Access tokens issued from now on expire after `seconds` (default 3600).
  void setTokenLifetime(int seconds) { tokenLifetime_ = seconds; }
  int tokenLifetime() const { return tokenLifetime_; }
  // Sign-ups get a session at once (true, the default) or wait for a confirmation e-mail.
  void setAutoConfirm(bool on) { autoConfirm_ = on; }
  void setSignupEnabled(bool on) { signupEnabled_ = on; }

  // Opens a session for a user as a sign-in would; the session JSON.
  QJsonObject createSession(const QString& userId);
  // Ends every session of a user: their refresh tokens and /user calls fail from now on.
  void revokeSessions(const QString& userId);
  // Forgets every session, refresh token and pending link code, as a new
  // backend knows none of them; the accounts stay.
  void forgetSessions();
  // Whether a client is signed in as the user: a session of theirs that no
  // sign-out or revocation has ended (an app closed without signing out
  // keeps its session, as the hosted backend does).
  bool hasOpenSession(const QString& userId) const;
  // The local backend plays the demo's other people, but only people no
  // client is signed in as: whoever is signed in acts for himself, and an
  // account that signs out is played again. Every bot of the demo (race
  // calls, briefing presenter, direct-message replies, team radio) asks this.
  bool demoMayPlay(const QString& userId) const { return !hasOpenSession(userId); }
  // Since when the demo plays the account: nothing while a client is signed
  // in as it, the end of its last session once it signed out, and an invalid
  // time when nobody ever signed in as it (the demo has always played it).
  // The demo answers for an account only what reached it since then.
  std::optional<QDateTime> demoPlaysSince(const QString& userId) const;
  // An account of this backend that the demo may act as (send a call, answer
  // one, present a briefing).
  bool demoMayActAs(const QString& userId) const { return user(userId).has_value() && demoMayPlay(userId); }
  // A PKCE auth code for a user, as a provider callback or e-mail link would carry.
  QString issueAuthCode(const QString& userId, const QString& codeChallenge, bool recovery = false);

  // Told of every message as it is "sent" (a standalone server shows the codes in its log).
  void setEmailObserver(std::function<void(const FakeEmail&)> observer) { emailObserver_ = std::move(observer); }
  const QList<FakeEmail>& sentEmails() const { return emails_; }
  // Sends the user the message of `type` ("signup" or "recovery") as if they
  // had asked for it (an operator's resend); false for an unknown user.
  bool sendEmailTo(const QString& type, const QString& userId);
  void clearSentEmails() { emails_.clear(); }

  // Answers /auth/v1/<subpath>.
  FakeReply handle(const FakeRequest& request, const QString& subpath);

 private:
  struct Session {
    QString id;
    QString userId;
    QString refreshToken;  // the current one
    bool revoked = false;
    QDateTime endedAt;  // when a sign-out or revocation ended it
  };
  struct FlowState {
    QString userId;
    QString challenge;
    bool recovery = false;
    QDateTime createdAt;
  };
  struct OneTimeCode {
    QString type;
    QString userId;
    QString token;
    QString tokenHash;
    QDateTime createdAt;
  };

  FakeReply passwordGrant(const QJsonObject& body);
  FakeReply refreshGrant(const QJsonObject& body);
  FakeReply pkceGrant(const QJsonObject& body);
  FakeReply signup(const FakeRequest& request, const QJsonObject& body);
  FakeReply verify(const QJsonObject& body);
  FakeReply resend(const FakeRequest& request, const QJsonObject& body);
  FakeReply recover(const FakeRequest& request, const QJsonObject& body);
  FakeReply getUser(const FakeRequest& request);
  FakeReply putUser(const FakeRequest& request, const QJsonObject& body);
  FakeReply logout(const FakeRequest& request);

  // The session of the request's bearer token, or the error to answer.
  std::variant<Session*, FakeReply> authorize(const FakeRequest& request);
  QJsonObject sessionJson(Session& session);
  QString newRefreshToken(Session& session);
  FakeUser* findByEmail(const QString& email);
  void sendEmail(const QString& type, const FakeUser& user, const QString& challenge, bool recovery,
                 const QString& redirectTo);

  const FakeJwt& jwt_;
  QHash<QString, FakeUser> users_;
  QHash<QString, Session> sessions_;
  QHash<QString, QString> refreshTokens_;      // current token → session id
  QHash<QString, QString> usedRefreshTokens_;  // rotated-out token → session id
  QHash<QString, FlowState> flowStates_;       // auth code → flow
  QList<OneTimeCode> codes_;
  QList<FakeEmail> emails_;
  std::function<void(const FakeEmail&)> emailObserver_;
  int tokenLifetime_ = 3600;
  bool autoConfirm_ = true;
  bool signupEnabled_ = true;
};

}  // namespace qor::test
