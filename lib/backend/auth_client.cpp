// The auth client's calls: sign-in, sign-up, codes, the user and sign-out.
// The session's life (restore, refresh, persistence) is in
// auth_client_session.cpp, callback links in auth_client_links.cpp.
#include "lib/backend/auth_client.h"

#include "lib/backend/auth_answers.h"
#include "lib/backend/auth_callback.h"
#include "lib/backend/auth_errors_parse.h"
#include "lib/backend/auth_pkce.h"
#include "lib/backend/auth_refresh_policy.h"
#include "lib/backend/auth_requests.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/secret_store.h"

#include <QPointer>

namespace qor::backend {

namespace {

// Every line of the auth client; callers pass texts free of tokens and bodies.
void note(const QString& message) {
  log(u"Auth", message);
}

// Leaves the bearer unset, as these calls prove themselves by what is in the body. Requests that
// act with a user's access token (PUT /user, /logout) fill an AuthRequest themselves.
AuthRequest post(QString path, QJsonObject body, QList<QPair<QString, QString>> query = {}) {
  AuthRequest r;
  r.method = "POST";
  r.path = std::move(path);
  r.body = std::move(body);
  r.query = std::move(query);
  return r;
}

QList<QPair<QString, QString>> redirectQuery(const QString& redirectTo) {
  if (redirectTo.isEmpty()) return {};
  return {{QStringLiteral("redirect_to"), redirectTo}};
}

// Statuses a sign-out call may answer without it mattering: the session is
// already unknown to the server.
bool ignorableSignOutStatus(int status) {
  return status == 401 || status == 403 || status == 404;
}

AuthRequest passwordSignInRequest(const QString& email, const QString& password, const QString& captchaToken) {
  QJsonObject body{{QStringLiteral("email"), email},
                   {QStringLiteral("password"), password},
                   {QStringLiteral("gotrue_meta_security"), captchaSecurity(captchaToken)}};
  // The grant type travels in the query, not the body. It is what tells this call from
  // refreshTokenRequest, which posts to the same path.
  return post(QStringLiteral("/token"), body, {{QStringLiteral("grant_type"), QStringLiteral("password")}});
}

// Only the challenge goes to the server; the verifier it was derived from stays in the store until
// a link's code is exchanged.
AuthRequest signUpRequest(const AuthClient::SignUpParams& params, const QString& challenge) {
  QJsonObject body{{QStringLiteral("email"), params.email},
                   {QStringLiteral("password"), params.password},
                   {QStringLiteral("data"), params.data},
                   {QStringLiteral("gotrue_meta_security"), captchaSecurity(params.captchaToken)},
                   {QStringLiteral("code_challenge"), challenge},
                   {QStringLiteral("code_challenge_method"), pkceChallengeMethod()}};
  return post(QStringLiteral("/signup"), body, redirectQuery(params.redirectTo));
}

AuthRequest resendRequest(const QString& email, const QString& redirectTo, const QString& captchaToken) {
  QJsonObject body{{QStringLiteral("type"), QStringLiteral("signup")}, {QStringLiteral("email"), email}};
  // Without a token the captcha object is left out altogether here, while the sign-in, sign-up and
  // recovery bodies then carry it as {}.
  if (!captchaToken.isEmpty()) body.insert(QStringLiteral("gotrue_meta_security"), captchaSecurity(captchaToken));
  return post(QStringLiteral("/resend"), body, redirectQuery(redirectTo));
}

AuthRequest verifyRequest(const AuthClient::VerifyOtpParams& params) {
  QJsonObject body{{QStringLiteral("type"), otpTypeName(params.type)}};
  // A token hash takes precedence: when it is set, email and token are not sent even if they are
  // filled in.
  if (!params.tokenHash.isEmpty()) {
    body.insert(QStringLiteral("token_hash"), params.tokenHash);
  } else {
    body.insert(QStringLiteral("email"), params.email);
    body.insert(QStringLiteral("token"), params.token);
  }
  return post(QStringLiteral("/verify"), body);
}

AuthRequest recoverRequest(const QString& email, const QString& redirectTo, const QString& captchaToken,
                           const QString& challenge) {
  QJsonObject body{{QStringLiteral("email"), email},
                   {QStringLiteral("code_challenge"), challenge},
                   {QStringLiteral("code_challenge_method"), pkceChallengeMethod()},
                   {QStringLiteral("gotrue_meta_security"), captchaSecurity(captchaToken)}};
  return post(QStringLiteral("/recover"), body, redirectQuery(redirectTo));
}

AuthRequest updateUserRequest(const AuthClient::UserAttributes& attributes, const QString& token) {
  QJsonObject body;
  // Unset and empty differ: an optional holding an empty value is still sent, so data set to {}
  // goes out as "data":{}, while an unset one leaves the key out.
  if (attributes.email) body.insert(QStringLiteral("email"), *attributes.email);
  if (attributes.password) body.insert(QStringLiteral("password"), *attributes.password);
  if (attributes.data) body.insert(QStringLiteral("data"), *attributes.data);
  AuthRequest r;
  r.method = "PUT";
  r.path = QStringLiteral("/user");
  r.body = body;
  r.query = redirectQuery(attributes.emailRedirectTo);
  r.bearer = token;
  return r;
}

AuthRequest logoutRequest(AuthClient::SignOutScope scope, const QString& token) {
  AuthRequest r;
  r.method = "POST";
  r.path = QStringLiteral("/logout");
  r.query = {{QStringLiteral("scope"), signOutScopeName(scope)}};
  r.bearer = token;
  return r;
}

AuthRequest refreshTokenRequest(const QString& refreshToken) {
  return post(QStringLiteral("/token"), QJsonObject{{QStringLiteral("refresh_token"), refreshToken}},
              {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")}});
}

// Sign-out's best effort to end the session on the server. Holds nothing of
// the client, so it runs on after the client is gone.
QCoro::Task<> revokeOnServer(BackendConfig config, Session old, AuthClient::SignOutScope scope) {
  std::exception_ptr failure;
  try {
    QString token = old.accessToken;
    if (old.expiresWithin(auth_policy::kExpiryMargin)) {
      // An expired token cannot end anything on the server: trade the refresh
      // token for one last access token. The new session is not kept.
      const AuthRequest refresh = refreshTokenRequest(old.refreshToken);
      // An answer without a usable session throws here, so no logout request follows and the
      // failure ends up in the log line below.
      token = sessionFromAnswer(co_await sendAuthRequest(config, refresh)).accessToken;
    }
    const AuthRequest request = logoutRequest(scope, token);
    co_await sendAuthRequest(config, request);
  } catch (const AuthError& e) {
    // This covers the refresh above as well as the logout: a 401 from either is passed over in
    // silence, while a 500, or a 200 without a session, is logged.
    if (!ignorableSignOutStatus(e.status())) failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) note(QStringLiteral("server sign-out failed (signed out here all the same): ") + authFailureForLog(failure));
}

}  // namespace

// These strings go out as "type" in the /verify body, so they belong to the server's protocol and
// cannot be renamed along with the enumerators.
QString otpTypeName(AuthClient::OtpType type) {
  switch (type) {
    case AuthClient::OtpType::Signup:
      return QStringLiteral("signup");
    case AuthClient::OtpType::Email:
      return QStringLiteral("email");
    case AuthClient::OtpType::Recovery:
      return QStringLiteral("recovery");
    case AuthClient::OtpType::Magiclink:
      return QStringLiteral("magiclink");
    case AuthClient::OtpType::Invite:
      return QStringLiteral("invite");
    case AuthClient::OtpType::EmailChange:
      return QStringLiteral("email_change");
  }
  // Reached only by a value outside the enumeration. The switch has no default, which lets
  // compilers that check enum switches point out a newly added type.
  return QStringLiteral("signup");
}

QString signOutScopeName(AuthClient::SignOutScope scope) {
  switch (scope) {
    case AuthClient::SignOutScope::Local:
      return QStringLiteral("local");
    case AuthClient::SignOutScope::Global:
      return QStringLiteral("global");
    case AuthClient::SignOutScope::Others:
      return QStringLiteral("others");
  }
  return QStringLiteral("local");
}

AuthClient::VerifyOtpParams AuthClient::VerifyOtpParams::byEmail(OtpType type, QString email, QString token) {
  VerifyOtpParams p;
  p.type = type;
  p.email = std::move(email);
  p.token = std::move(token);
  return p;
}

AuthClient::VerifyOtpParams AuthClient::VerifyOtpParams::byTokenHash(OtpType type, QString tokenHash) {
  VerifyOtpParams p;
  p.type = type;
  p.tokenHash = std::move(tokenHash);
  return p;
}

AuthClient::AuthClient(BackendConfig config, SecretStore* store, QObject* parent)
    : QObject(parent), config_(std::move(config)), store_(store) {}

AuthClient::~AuthClient() = default;

QString AuthClient::verifierKey() const {
  return config_.sessionKey() + QStringLiteral("-code-verifier");
}

std::optional<User> AuthClient::currentUser() const {
  if (!session_) return std::nullopt;
  return session_->user;
}

bool AuthClient::isAuthCallback(const QUrl& url) {
  return isAuthCallbackUrl(url);
}

QMetaObject::Connection AuthClient::subscribe(QObject* context, std::function<void(AuthChange)> fn) {
  // Without a context or a function nothing is called, and the connection returned is an invalid
  // one.
  if (!context || !fn) return {};
  // The replay comes before the connection is made, so the latest event reaches fn once and later
  // ones come through the signal.
  if (lastEvent_) fn(*lastEvent_);
  return connect(this, &AuthClient::authStateChanged, context, [fn](const AuthChange& change) { fn(change); });
}

// Sign-up and password reset share the one key, so the flow started last owns the stored verifier.
// The passwordRecovery flag is stored with it to tell the two apart at the exchange.
QCoro::Task<QString> AuthClient::storeNewVerifier(bool passwordRecovery) {
  PkceVerifier v;
  v.verifier = generatePkceVerifier();
  v.passwordRecovery = passwordRecovery;
  const QString challenge = pkceChallenge(v.verifier);
  // The write is awaited before the challenge is handed out, so callers send their request only
  // once the verifier is stored. If the write throws, no request goes out. Nothing of the client
  // is used after this await; callers check for themselves whether it still exists.
  co_await store_->write(verifierKey(), v.toStored());
  co_return challenge;
}

// Swallows and logs a store failure, so that a caller cleaning up after a failed request can still
// report that request's error and not this one.
QCoro::Task<> AuthClient::removeVerifier() {
  std::exception_ptr failure;
  try {
    co_await store_->remove(verifierKey());
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) note(QStringLiteral("could not remove the code verifier: ") + errorText(failure));
}

QCoro::Task<Session> AuthClient::signInWithPassword(QString email, QString password, QString captchaToken) {
  // The client can be deleted while a coroutine is suspended. QPointer turns null then, so it has
  // to be checked after an await before any member is touched; the other calls here follow the
  // same pattern.
  QPointer<AuthClient> self(this);
  const QJsonObject answer = co_await sendAuthRequest(config_, passwordSignInRequest(email, password, captchaToken));
  if (!self) throw authClientClosedError();
  Session session = sessionFromAnswer(answer);
  // The session is adopted as a copy, so the one returned below stays valid whatever happens to
  // the client during this await.
  co_await adoptSession(session, AuthEvent::SignedIn);
  co_return session;
}

QCoro::Task<AuthResponse> AuthClient::signUp(SignUpParams params) {
  QPointer<AuthClient> self(this);
  // Copied into the coroutine's own frame, so the request can run to its end on it even if the
  // client is destroyed meanwhile.
  const BackendConfig config = config_;
  const QString challenge = co_await storeNewVerifier(false);
  if (!self) throw authClientClosedError();

  const AuthRequest request = signUpRequest(params, challenge);
  // C++ allows no co_await inside a catch handler. The exception is therefore held here and
  // handled after the try block, where removeVerifier can be awaited.
  std::exception_ptr failure;
  QJsonObject answer;
  try {
    answer = co_await sendAuthRequest(config, request);
  } catch (...) {
    failure = std::current_exception();
  }
  // With the client gone its store can't be reached through it, so the verifier is left alone. The
  // server's own error, if there was one, takes precedence over the closed-client error.
  if (!self) {
    if (failure) std::rethrow_exception(failure);
    throw authClientClosedError();
  }
  if (failure) {
    // No e-mail went out, so no link will ever need this verifier.
    co_await removeVerifier();
    std::rethrow_exception(failure);
  }

  AuthResponse response = authResponseFromAnswer(answer);
  // Without a session the account waits for its confirmation link, so the verifier has to stay
  // stored for that link's exchange.
  if (response.session) {
    // Signed in at once: no confirmation link will follow.
    co_await removeVerifier();
    // Removing the verifier suspended once more, so the earlier check no longer holds.
    if (!self) throw authClientClosedError();
    co_await adoptSession(*response.session, AuthEvent::SignedIn);
  }
  co_return response;
}

// Sends no new code challenge and leaves the stored verifier as it is.
QCoro::Task<> AuthClient::resendSignUp(QString email, QString redirectTo, QString captchaToken) {
  co_await sendAuthRequest(config_, resendRequest(email, redirectTo, captchaToken));
}

QCoro::Task<AuthResponse> AuthClient::verifyOtp(VerifyOtpParams params) {
  QPointer<AuthClient> self(this);
  const QJsonObject answer = co_await sendAuthRequest(config_, verifyRequest(params));
  if (!self) throw authClientClosedError();
  AuthResponse response = authResponseFromAnswer(answer);
  // An answer with only a user is returned to the caller but changes no session here.
  if (response.session) {
    const AuthEvent event = params.type == OtpType::Recovery ? AuthEvent::PasswordRecovery : AuthEvent::SignedIn;
    co_await adoptSession(*response.session, event);
  }
  co_return response;
}

QCoro::Task<> AuthClient::resetPasswordForEmail(QString email, QString redirectTo, QString captchaToken) {
  QPointer<AuthClient> self(this);
  const BackendConfig config = config_;
  const QString challenge = co_await storeNewVerifier(true);
  if (!self) throw authClientClosedError();

  const AuthRequest request = recoverRequest(email, redirectTo, captchaToken, challenge);
  std::exception_ptr failure;
  try {
    co_await sendAuthRequest(config, request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The verifier is removed only on failure and while the client exists; the request's error is
    // rethrown either way. After a success it stays for the link in the e-mail.
    if (self) co_await removeVerifier();
    std::rethrow_exception(failure);
  }
}

// Returns the server's record without writing it into the session; updateUser is the call that
// does that.
QCoro::Task<User> AuthClient::getUser() {
  QPointer<AuthClient> self(this);
  const BackendConfig config = config_;
  // This may wait for a refresh, or throw its error. An empty token means nobody is signed in,
  // which is turned into an error before anything is sent.
  const QString token = co_await accessToken();
  if (!self) throw authClientClosedError();
  if (token.isEmpty()) throw authSessionMissingError();
  const QJsonObject answer = co_await sendAuthRequest(config, getUserRequest(token));
  co_return User::fromJson(answer);
}

QCoro::Task<User> AuthClient::updateUser(UserAttributes attributes) {
  QPointer<AuthClient> self(this);
  const BackendConfig config = config_;
  const QString token = co_await accessToken();
  if (!self) throw authClientClosedError();
  if (token.isEmpty()) throw authSessionMissingError();
  // Marks the session that stands as the request goes out. If it reads 3 here and a sign-out moves
  // it on before the answer arrives, the comparison below fails and the user isn't written into a
  // later session.
  const quint64 generation = generation_;

  const QJsonObject answer = co_await sendAuthRequest(config, updateUserRequest(attributes, token));
  const User user = User::fromJson(answer);
  // The server has already made the change, so the caller gets the new user and no closed-client
  // error; only the local update is dropped.
  if (!self) co_return user;
  // A refresh in between keeps the generation; a sign-out or a new sign-in does not.
  if (session_ && generation == generation_) {
    // Set before the announcement, so a subscriber that calls currentUser() already gets the new
    // record.
    session_->user = user;
    announce(AuthEvent::UserUpdated);
    co_await persistSession();
  }
  co_return user;
}

QCoro::Task<> AuthClient::signOut(SignOutScope scope) {
  QPointer<AuthClient> self(this);
  const BackendConfig config = config_;

  if (scope == SignOutScope::Others) {
    const QString token = co_await accessToken();
    // Nothing has been sent yet at this point, and the call ends without an error.
    if (!self) co_return;
    if (token.isEmpty()) throw authSessionMissingError();
    const AuthRequest request = logoutRequest(scope, token);
    try {
      co_await sendAuthRequest(config, request);
    } catch (const AuthError& e) {
      if (!ignorableSignOutStatus(e.status())) throw;
    }
    co_return;
  }

  // The tokens are needed for the server call at the end, so they are copied before the next line
  // clears them. No await precedes the clearing in this branch, so other work on this thread can't
  // run in between.
  const std::optional<Session> old = session_;
  clearSessionLocally();
  co_await persistSession();
  if (self) co_await removeVerifier();
  // Works on the two copies alone, so it runs even when the client has gone during the awaits
  // above. If nobody was signed in there is nothing to revoke and no request is made.
  if (old) co_await revokeOnServer(config, *old, scope);
}

}  // namespace qor::backend
