#pragma once

#include "lib/backend/auth_events.h"
#include "lib/backend/auth_session.h"
#include "lib/backend/backend_config.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"

#include <QHash>
#include <QJsonObject>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {
class SecretStore;
}

namespace qor::backend {

struct AuthRequest;

// The client of the auth server (GoTrue protocol): sign-in, sign-up, one-time
// codes, PKCE link exchange, the user record, sign-out, and the life of the
// session (restore at start, automatic refresh, shared refreshes).
//
// The session and the PKCE verifier live only in the SecretStore (which must
// outlive the client); tokens never reach a log line. Auth calls go straight
// to config.http. All of it runs on the thread the client lives on.
class AuthClient : public QObject {
  Q_OBJECT

 public:
  enum class OtpType { Signup, Email, Recovery, Magiclink, Invite, EmailChange };
  enum class SignOutScope { Local, Global, Others };

  struct SignUpParams {
    QString email;
    QString password;
    QJsonObject data;      // user metadata stored with the account
    QString captchaToken;  // empty: none
    QString redirectTo;    // empty: the server's own setting decides where the link points
  };

  // Either an e-mail address with the code from the e-mail, or the token hash of a link.
  struct VerifyOtpParams {
    OtpType type = OtpType::Signup;
    QString email;
    QString token;
    QString tokenHash;

    static VerifyOtpParams byEmail(OtpType type, QString email, QString token);
    static VerifyOtpParams byTokenHash(OtpType type, QString tokenHash);
  };

  // Only the fields that are set are sent.
  struct UserAttributes {
    std::optional<QString> email;
    std::optional<QString> password;
    std::optional<QJsonObject> data;
    QString emailRedirectTo;  // for an e-mail change; empty: none
  };

  AuthClient(BackendConfig config, SecretStore* store, QObject* parent = nullptr);
  ~AuthClient() override;

  // Restores the saved session and announces it (or its absence) as
  // initialSession at once, then recovers it: kept unless it expires within
  // 30 s, else refreshed. Starts the automatic refresh. Never fails; later
  // calls wait for the first.
  QCoro::Task<> initialize();

  QCoro::Task<Session> signInWithPassword(QString email, QString password, QString captchaToken = {});
  // PKCE: the verifier is kept for the confirmation link's exchange.
  QCoro::Task<AuthResponse> signUp(SignUpParams params);
  // Sends the sign-up confirmation e-mail again.
  QCoro::Task<> resendSignUp(QString email, QString redirectTo = {}, QString captchaToken = {});
  // A recovery code opens a recovery session (passwordRecovery); the others sign in.
  QCoro::Task<AuthResponse> verifyOtp(VerifyOtpParams params);
  // Exchanges a link's code with the stored verifier. A code is exchanged at
  // most once: a repeat while it runs shares its outcome; a repeat after it
  // gives the same outcome (the current session while the session it opened
  // stands).
  QCoro::Task<Session> exchangeCodeForSession(QString code);
  // PKCE: the verifier is kept tagged as a password recovery, so the exchange
  // of the e-mail's link announces passwordRecovery.
  QCoro::Task<> resetPasswordForEmail(QString email, QString redirectTo = {}, QString captchaToken = {});

  // GET /user with the current session (refreshed first when needed).
  QCoro::Task<User> getUser();
  // PUT /user; the session's user is replaced and userUpdated announced.
  QCoro::Task<User> updateUser(UserAttributes attributes);

  // Refreshes now; concurrent refreshes share one request, which ends for
  // its waiters within kRefreshTimeLimit. For kRateLimitPause after the auth
  // server answered 429 no refresh goes out: this fails at once with that
  // answer. (It does not wait out the back-off after failed refreshes that
  // the automatic refresh, the tokens and the refusals keep to.)
  QCoro::Task<Session> refreshSession();

  // Local and global: the session is cleared here and signedOut announced
  // first, then the server is told; its answer never undoes the local
  // sign-out and no failure reaches the caller. Others: the session here
  // stays; failures other than 401/403/404 reach the caller.
  QCoro::Task<> signOut(SignOutScope scope = SignOutScope::Local);

  // The bearer token for the next request: the access token (refreshed first
  // when it has expired or expires within 30 s, unless a refresh gave it
  // moments ago), or empty when nobody is signed in. Throws the refresh error
  // when the refresh fails and the token has expired. While refreshes pause
  // (a 429, or the back-off after failed ones) the token held goes out as it
  // is: the backend, not this machine's clock, decides whether it is refused.
  QCoro::Task<QString> accessToken();
  // accessToken() as a provider; gives an empty token once the client is gone.
  AccessTokenProvider tokenProvider();
  // The backend refused `refusedToken`: when it is the session's current
  // token, the session is refreshed (shared with every other refusal and
  // refresh running) and the new token given; when a refresh of this session
  // has already replaced it, the current token; else (signed out, another
  // session, a current token that a refresh gave less than kFreshTokenGrace
  // ago, or refreshes pausing) empty, and the request keeps its refusal. A
  // refused refresh ends the session (signedOut with sessionRefused) and its
  // error is thrown, unless the session has meanwhile been renewed with
  // another refresh token; one that got no usable answer (nothing, 408, 429,
  // 5xx, a 2xx that is no session or another user's, no answer within
  // kRefreshTimeLimit) keeps it, and the next refresh backs off.
  QCoro::Task<QString> tokenAfterRefusal(QString refusedToken);
  // tokenAfterRefusal() as a handler; gives an empty token once the client is gone.
  RefusedTokenHandler refusedTokenHandler();

  // Callback links (see AuthCallbackParams).
  static bool isAuthCallback(const QUrl& url);
  // The link's error first (thrown, message = error_description); else a PKCE
  // code is exchanged (exchangeCodeForSession); else the implicit fragment's
  // tokens are checked against /user and stored.
  QCoro::Task<Session> getSessionFromUrl(QUrl url);

  std::optional<Session> currentSession() const { return session_; }
  // Moves on every sign-in and sign-out (not on refreshes): work started for
  // one session tells by it that the session has ended or been replaced.
  quint64 sessionGeneration() const { return generation_; }
  std::optional<User> currentUser() const;
  // The latest announcement; none before initialize() (or any sign-in).
  std::optional<AuthChange> lastEvent() const { return lastEvent_; }
  // Calls `fn` at once with the latest event (when there is one), then on every
  // later one, for as long as `context` lives.
  QMetaObject::Connection subscribe(QObject* context, std::function<void(AuthChange)> fn);

  // Where the PKCE verifier is kept: sessionKey() + "-code-verifier".
  QString verifierKey() const;

 Q_SIGNALS:
  void authStateChanged(qor::backend::AuthChange change);

 private:
  // What a callback link asks for: a PKCE code exchange, or implicit-flow tokens.
  struct LinkJob {
    QString code;
    QHash<QString, QString> implicitValues;
  };
  struct LinkOutcome {
    std::exception_ptr error;  // set: the link failed for good
    quint64 generation = 0;    // the session it opened
  };

  // Session state.
  QCoro::Task<> adoptSession(Session session, AuthEvent event);
  void clearSessionLocally(bool sessionRefused = false);
  void announce(AuthEvent event, bool sessionRefused = false);
  QCoro::Task<> persistSession();
  QCoro::Task<> runPersistLoop(Completer<> done);
  // Keeps a fresh verifier in the store and gives its challenge.
  QCoro::Task<QString> storeNewVerifier(bool passwordRecovery);
  QCoro::Task<> removeVerifier();

  // Refresh.
  // `backOff`: fail at once with the latest failure while the back-off after
  // failed refreshes lasts (the 429 pause holds for every caller).
  QCoro::Task<Session> sharedRefresh(bool backOff = true);
  QCoro::Task<> runRefresh(Completer<Session> done, quint64 serial);
  // Whether refresh `serial` is the one waiters are waiting for (not released by its time limit).
  bool refreshIsCurrent(quint64 serial) const { return refreshing_ && serial == refreshSerial_; }
  // Whether the session still holds the refresh token a refresh was sent with.
  bool holdsRefreshToken(const QString& refreshToken) const {
    return session_ && session_->refreshToken == refreshToken;
  }
  void onRefreshTimeLimit(quint64 serial);
  QCoro::Task<> keepRefreshed(Session fresh);
  // The 429 answer while refreshes pause after it; null otherwise.
  std::exception_ptr pausedRefreshFailure() const;
  // The latest failure while the back-off after failed refreshes lasts; null otherwise.
  std::exception_ptr backedOffRefreshFailure() const;
  void backOffAfter(std::exception_ptr failure);
  void resetRefreshState();
  // Whether a refresh of this session gave its token less than kFreshTokenGrace ago.
  bool tokenIsFresh() const;
  QCoro::Task<> backgroundRefresh();
  void onTick();

  // Links.
  QCoro::Task<Session> onceForLink(QString key, LinkJob job);
  QCoro::Task<> driveLink(QString key, LinkJob job, Completer<Session> done);
  QCoro::Task<Session> runCodeExchange(QString code);
  QCoro::Task<Session> runImplicitLink(QHash<QString, QString> values);

  BackendConfig config_;
  SecretStore* store_;
  std::optional<Session> session_;
  // Moves on every sign-in and sign-out (not on refreshes), so work started
  // for one session can tell that it has been replaced.
  quint64 generation_ = 0;
  std::optional<AuthChange> lastEvent_;
  // The access token the latest refresh of this session replaced: a request
  // sent with it and refused is sent again with the current one.
  QString replacedAccessToken_;

  std::optional<Completer<>> initDone_;
  std::optional<Completer<Session>> refreshing_;
  // Counts refreshes started; the time limit releases only its own.
  quint64 refreshSerial_ = 0;
  TimerHandle refreshLimit_;
  // Monotonic time of the latest successful refresh of this session.
  std::optional<Micros> refreshedAt_;
  // Until when refreshes pause after a 429, and that answer.
  std::optional<Micros> pauseUntil_;
  std::exception_ptr pauseFailure_;
  // Refreshes that failed in a row without a verdict, until when the next
  // automatic one waits, and the latest failure.
  int failedRefreshes_ = 0;
  std::optional<Micros> backOffUntil_;
  std::exception_ptr backOffFailure_;
  TimerHandle tick_;

  bool persistDirty_ = false;
  std::optional<Completer<>> persistDone_;

  QHash<QString, Completer<Session>> linksInFlight_;
  QHash<QString, LinkOutcome> linksDone_;
};

// "signup", "email", "recovery", "magiclink", "invite", "email_change".
QString otpTypeName(AuthClient::OtpType type);
// "local", "global", "others".
QString signOutScopeName(AuthClient::SignOutScope scope);

}  // namespace qor::backend
