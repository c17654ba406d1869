// Callback links and the PKCE code exchange. Every link's code goes through
// onceForLink, so a link that arrives twice (the client's own link watch and
// the callback page, or the same link opened again) is exchanged once.
#include "lib/backend/auth_client.h"

#include "lib/backend/auth_answers.h"
#include "lib/backend/auth_callback.h"
#include "lib/backend/auth_errors_parse.h"
#include "lib/backend/auth_pkce.h"
#include "lib/backend/auth_requests.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/secret_store.h"
#include "lib/base/unhandled.h"

#include <QCryptographicHash>
#include <QPointer>

namespace qor::backend {

namespace {

// Every line of the auth client; callers pass texts free of tokens and bodies.
void note(const QString& message) {
  log(u"Auth", message);
}

bool isRetryableFailure(const std::exception_ptr& error) {
  return withException<AuthError>(error, [](const AuthError& e) { return e.isRetryable(); }, false);
}

AuthError verifierMissingError() {
  return AuthError(QStringLiteral("PKCE code verifier not found in storage. This can happen if the auth flow was "
                                  "initiated in a different browser or device, or if the storage was cleared."),
                   400, QStringLiteral("pkce_code_verifier_not_found"));
}

AuthError linkUsedError() {
  return AuthError(QStringLiteral("invalid flow state, no valid flow state found"), 404,
                   QStringLiteral("flow_state_not_found"));
}

AuthRequest codeExchangeRequest(const QString& code, const QString& verifier) {
  AuthRequest r;
  r.method = "POST";
  r.path = QStringLiteral("/token");
  r.query = {{QStringLiteral("grant_type"), QStringLiteral("pkce")}};
  r.body = QJsonObject{{QStringLiteral("auth_code"), code}, {QStringLiteral("code_verifier"), verifier}};
  return r;
}

// The session that an implicit-flow fragment describes (its user still unknown).
Session sessionFromLinkTokens(const QHash<QString, QString>& values) {
  QJsonObject tokens{{QStringLiteral("access_token"), values.value(QStringLiteral("access_token"))},
                     {QStringLiteral("refresh_token"), values.value(QStringLiteral("refresh_token"))},
                     {QStringLiteral("token_type"), values.value(QStringLiteral("token_type"))},
                     // As texts: the session reads them through the checked reader.
                     {QStringLiteral("expires_in"), values.value(QStringLiteral("expires_in"))},
                     {QStringLiteral("expires_at"), values.value(QStringLiteral("expires_at"))}};
  return Session::fromServer(tokens);
}

// Keyed by a digest: the token itself is a secret and is not kept around.
QString implicitLinkKey(const QString& accessToken) {
  return QStringLiteral("implicit:") +
         QString::fromLatin1(QCryptographicHash::hash(accessToken.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace

QCoro::Task<Session> AuthClient::getSessionFromUrl(QUrl url) {
  const AuthCallbackParams params = AuthCallbackParams::parse(url);
  if (params.hasError()) throw params.error();

  const QString code = params.value(QStringLiteral("code"));
  if (!code.isEmpty()) co_return co_await exchangeCodeForSession(code);

  if (!params.value(QStringLiteral("access_token")).isEmpty()) {
    const QString key = implicitLinkKey(params.value(QStringLiteral("access_token")));
    LinkJob job;
    job.implicitValues = params.values();
    co_return co_await onceForLink(key, job);
  }
  throw AuthError(QStringLiteral("No session defined in URL"), 400);
}

QCoro::Task<Session> AuthClient::exchangeCodeForSession(QString code) {
  if (code.isEmpty())
    throw AuthError(QStringLiteral("invalid request: both auth code and code verifier should be non-empty"), 400,
                    QStringLiteral("validation_failed"));
  const QString key = QStringLiteral("code:") + code;
  LinkJob job;
  job.code = code;
  co_return co_await onceForLink(key, job);
}

QCoro::Task<Session> AuthClient::onceForLink(QString key, LinkJob job) {
  if (const auto running = linksInFlight_.constFind(key); running != linksInFlight_.constEnd()) {
    const Completer<Session> shared = *running;
    co_return co_await shared;
  }
  if (const auto finished = linksDone_.constFind(key); finished != linksDone_.constEnd()) {
    const LinkOutcome outcome = *finished;
    if (outcome.error) std::rethrow_exception(outcome.error);
    // The session this link opened still stands (refreshes keep it): the
    // link's answer is that session. After a sign-out or another sign-in the
    // link is spent, as the server would say.
    // A copy: QCoro's co_return would move from the member.
    if (session_ && outcome.generation == generation_) co_return Session(*session_);
    throw linkUsedError();
  }
  Completer<Session> done;
  linksInFlight_.insert(key, done);
  startDetached(driveLink(key, job, done));
  co_return co_await done;
}

QCoro::Task<> AuthClient::driveLink(QString key, LinkJob job, Completer<Session> done) {
  QPointer<AuthClient> self(this);
  std::optional<Session> session;
  std::exception_ptr failure;
  try {
    if (job.code.isEmpty())
      session = co_await runImplicitLink(job.implicitValues);
    else
      session = co_await runCodeExchange(job.code);
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) {
    linksInFlight_.remove(key);
    // A link that met no answer (or a server fault) may be tried again later.
    if (!failure)
      linksDone_.insert(key, LinkOutcome{nullptr, generation_});
    else if (!isRetryableFailure(failure))
      linksDone_.insert(key, LinkOutcome{failure, 0});
  }
  if (failure)
    done.fail(failure);
  else
    done.complete(*session);
}

QCoro::Task<Session> AuthClient::runCodeExchange(QString code) {
  QPointer<AuthClient> self(this);
  const BackendConfig config = config_;
  SecretStore* store = store_;

  std::optional<QString> stored;
  std::exception_ptr readFailure;
  try {
    stored = co_await store->read(verifierKey());
  } catch (...) {
    readFailure = std::current_exception();
  }
  if (!self) throw authClientClosedError();
  if (readFailure) note(QStringLiteral("could not read the code verifier: ") + errorText(readFailure));
  const PkceVerifier verifier = stored ? PkceVerifier::fromStored(*stored) : PkceVerifier{};
  if (verifier.isEmpty()) throw verifierMissingError();

  const AuthRequest request = codeExchangeRequest(code, verifier.verifier);
  std::exception_ptr failure;
  std::optional<Session> session;
  try {
    session = sessionFromAnswer(co_await sendAuthRequest(config, request));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) {
    if (failure) std::rethrow_exception(failure);
    throw authClientClosedError();
  }
  // Once the server has answered, the verifier has served its purpose either
  // way. Without an answer the code may still be good: keep it for a retry.
  if (!isRetryableFailure(failure)) {
    co_await removeVerifier();
    if (!self) throw authClientClosedError();
  }
  if (failure) std::rethrow_exception(failure);

  co_await adoptSession(*session, verifier.passwordRecovery ? AuthEvent::PasswordRecovery : AuthEvent::SignedIn);
  co_return *session;
}

QCoro::Task<Session> AuthClient::runImplicitLink(QHash<QString, QString> values) {
  QPointer<AuthClient> self(this);
  const BackendConfig config = config_;

  Session session = sessionFromLinkTokens(values);
  if (!session.isUsable()) throw AuthError(QStringLiteral("No session defined in URL"), 400);

  // The tokens came from outside: the server must confirm them before they are kept.
  const AuthRequest request = getUserRequest(session.accessToken);
  session.user = User::fromJson(co_await sendAuthRequest(config, request));
  if (!self) throw authClientClosedError();
  // A session of no one could never be renewed (a refresh answer must name
  // the same user) nor end: it is refused here, as such a refresh answer is.
  if (session.user.id.isEmpty())
    throw AuthError(QStringLiteral("The auth server's user answer names no user"), 200,
                    QStringLiteral("unexpected_response"), false);

  const bool recovery = values.value(QStringLiteral("type")) == QStringLiteral("recovery");
  co_await adoptSession(session, recovery ? AuthEvent::PasswordRecovery : AuthEvent::SignedIn);
  co_return session;
}

}  // namespace qor::backend
