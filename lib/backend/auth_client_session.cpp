// The life of the auth client's session: restore at start, announcements,
// persistence in the SecretStore, refresh (shared, retried within one tick,
// automatic) and the access token for requests.
#include "lib/backend/auth_client.h"

#include "lib/backend/auth_answers.h"
#include "lib/backend/auth_errors_parse.h"
#include "lib/backend/auth_refresh_policy.h"
#include "lib/backend/auth_requests.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/secret_store.h"
#include "lib/base/unhandled.h"

#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>

namespace qor::backend {

namespace {

// Every line of the auth client; callers pass texts free of tokens and bodies.
void note(const QString& message) {
  log(u"Auth", message);
}

AuthRequest refreshRequest(const QString& refreshToken) {
  AuthRequest r;
  r.method = "POST";
  r.path = QStringLiteral("/token");
  r.query = {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")}};
  r.body = QJsonObject{{QStringLiteral("refresh_token"), refreshToken}};
  return r;
}

std::optional<Session> parseStoredSession(const QString& raw) {
  QJsonParseError perr{};
  const QJsonDocument doc = QJsonDocument::fromJson(raw.toUtf8(), &perr);
  if (perr.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  Session s = Session::fromJson(doc.object());
  // A session without its user (an earlier build kept such) could never be
  // renewed nor end: it is read as none, and the start goes to the sign-in.
  if (!s.isUsable() || s.user.id.isEmpty()) return std::nullopt;
  return s;
}

// What a failed refresh means for the session. Only the auth server's own
// refusal of the refresh token (400, 401 or 403 naming one of its refresh
// refusals) ends it; anything else is no verdict on the session: nothing
// answered, a time-out, a server failure, or something that is not the auth
// server speaking (a captive portal's page in a 200, a proxy's 403, 404, 407
// or 413 in HTML or JSON, the gateway's "Invalid API key" or "unauthorized").
enum class RefreshVerdict {
  Retry,        // tried again within the tick, then at the next tick or request
  RateLimited,  // 429: kept, and no refresh for kRateLimitPause
  Refused,      // ends the session, unless refresh_token_already_used while the token is valid
};

struct RefreshFailure {
  RefreshVerdict verdict = RefreshVerdict::Refused;
  QString code;
};

RefreshVerdict verdictOf(const AuthError& e) {
  const int status = e.status();
  if (status == 429) return RefreshVerdict::RateLimited;
  if (e.isRetryable() || !isRefreshTokenRefusal(e)) return RefreshVerdict::Retry;
  return RefreshVerdict::Refused;
}

RefreshFailure classify(const std::exception_ptr& error) {
  return withException<AuthError>(
      error,
      [](const AuthError& e) {
        return RefreshFailure{verdictOf(e), e.code()};
      },
      RefreshFailure{});
}

AuthError refreshTimeoutError() {
  return AuthError(QStringLiteral("The auth server did not answer the session refresh in time"), 0, {}, true);
}

QCoro::Task<QString> tokenFrom(QPointer<AuthClient> client) {
  if (!client) co_return QString();
  co_return co_await client->accessToken();
}

QCoro::Task<QString> refusedTokenFrom(QPointer<AuthClient> client, QString refused) {
  if (!client) co_return QString();
  co_return co_await client->tokenAfterRefusal(std::move(refused));
}

}  // namespace

// ---- announcements and persistence ----

void AuthClient::announce(AuthEvent event, bool sessionRefused) {
  lastEvent_ = AuthChange{event, session_, sessionRefused};
  note(QStringLiteral("auth state: ") + authEventName(event) +
       (sessionRefused ? QStringLiteral(" (the backend refused the session)") : QString()));
  Q_EMIT authStateChanged(*lastEvent_);
}

void AuthClient::resetRefreshState() {
  replacedAccessToken_.clear();
  refreshedAt_.reset();
  pauseUntil_.reset();
  pauseFailure_ = nullptr;
  failedRefreshes_ = 0;
  backOffUntil_.reset();
  backOffFailure_ = nullptr;
}

QCoro::Task<> AuthClient::adoptSession(Session session, AuthEvent event) {
  ++generation_;
  resetRefreshState();
  session_ = std::move(session);
  announce(event);
  co_await persistSession();
}

void AuthClient::clearSessionLocally(bool sessionRefused) {
  ++generation_;
  resetRefreshState();
  session_.reset();
  announce(AuthEvent::SignedOut, sessionRefused);
}

// Writes the session as it is now. Writes never overlap: while one runs, later
// requests only mark the state dirty and the running loop writes again, so
// the store always ends with the latest state whatever the store's timing.
QCoro::Task<> AuthClient::persistSession() {
  persistDirty_ = true;
  Completer<> done;
  if (persistDone_) {
    done = *persistDone_;
  } else {
    persistDone_ = done;
    startDetached(runPersistLoop(done));
  }
  co_await done;
}

QCoro::Task<> AuthClient::runPersistLoop(Completer<> done) {
  QPointer<AuthClient> self(this);
  SecretStore* store = store_;
  const QString key = config_.sessionKey();
  while (self && persistDirty_) {
    persistDirty_ = false;
    const std::optional<Session> session = session_;
    std::exception_ptr failure;
    try {
      if (session)
        co_await store->write(key, QString::fromUtf8(QJsonDocument(session->toJson()).toJson(QJsonDocument::Compact)));
      else
        co_await store->remove(key);
    } catch (...) {
      failure = std::current_exception();
    }
    // The session still works for this run; only its survival of a restart is lost.
    if (failure) note(QStringLiteral("could not save the session: ") + errorText(failure));
  }
  if (self) persistDone_.reset();
  done.complete();
}

// ---- start ----

QCoro::Task<> AuthClient::initialize() {
  if (initDone_) {
    const Completer<> running = *initDone_;
    co_await running;
    co_return;
  }
  Completer<> done;
  initDone_ = done;
  QPointer<AuthClient> self(this);
  const quint64 generation = generation_;
  SecretStore* store = store_;

  std::optional<QString> raw;
  std::exception_ptr readFailure;
  try {
    raw = co_await store->read(config_.sessionKey());
  } catch (...) {
    readFailure = std::current_exception();
  }
  if (!self) {
    done.complete();
    co_return;
  }
  if (readFailure)
    note(QStringLiteral("could not read the saved session, starting signed out: ") + errorText(readFailure));

  std::optional<Session> restored;
  bool unreadable = false;
  if (raw) {
    restored = parseStoredSession(*raw);
    unreadable = !restored;
    if (unreadable) note(QStringLiteral("the saved session is unreadable, starting signed out"));
  }
  // A sign-in that finished while the store was read wins over the saved session.
  if (generation == generation_ && !session_) session_ = restored;
  announce(AuthEvent::InitialSession);
  tick_ = clock().periodic(auth_policy::kRefreshTick, [this] { onTick(); });

  if (unreadable && !session_) co_await persistSession();
  if (self && session_ && session_->expiresWithin(auth_policy::kExpiryMargin)) {
    try {
      co_await sharedRefresh();
    } catch (...) {
      // runRefresh has logged it and applied the keep-or-sign-out rule.
    }
  }
  done.complete();
}

// ---- refresh ----

QCoro::Task<Session> AuthClient::refreshSession() {
  co_return co_await sharedRefresh(/*backOff=*/false);
}

QCoro::Task<Session> AuthClient::sharedRefresh(bool backOff) {
  Completer<Session> done;
  if (refreshing_) {
    done = *refreshing_;
  } else {
    if (const std::exception_ptr paused = pausedRefreshFailure()) std::rethrow_exception(paused);
    if (const std::exception_ptr failed = backOff ? backedOffRefreshFailure() : nullptr)
      std::rethrow_exception(failed);
    refreshing_ = done;
    const quint64 serial = ++refreshSerial_;
    refreshLimit_ = clock().singleShot(auth_policy::kRefreshTimeLimit, [this, serial] { onRefreshTimeLimit(serial); });
    startDetached(runRefresh(done, serial));
  }
  co_return co_await done;
}

std::exception_ptr AuthClient::pausedRefreshFailure() const {
  if (!pauseUntil_ || clock().monotonic() >= *pauseUntil_) return nullptr;
  return pauseFailure_;
}

std::exception_ptr AuthClient::backedOffRefreshFailure() const {
  if (!backOffUntil_ || clock().monotonic() >= *backOffUntil_) return nullptr;
  return backOffFailure_;
}

// Each refused request would otherwise cost a run of refreshes of its own
// for as long as the auth server cannot answer, until it rate-limits us.
void AuthClient::backOffAfter(std::exception_ptr failure) {
  ++failedRefreshes_;
  backOffUntil_ = clock().monotonic() + Micros(auth_policy::failedRefreshWait(failedRefreshes_));
  backOffFailure_ = std::move(failure);
}

bool AuthClient::tokenIsFresh() const {
  return refreshedAt_ && clock().monotonic() - *refreshedAt_ < Micros(auth_policy::kFreshTokenGrace);
}

void AuthClient::onRefreshTimeLimit(quint64 serial) {
  if (!refreshIsCurrent(serial)) return;
  // The request runs on (the transport cannot be told to give up), but
  // nobody waits for it any more; the next tick or request may start another.
  Completer<Session> done = *refreshing_;
  refreshing_.reset();
  note(QStringLiteral("the session refresh got no answer in time, keeping the session"));
  const std::exception_ptr failure = std::make_exception_ptr(refreshTimeoutError());
  backOffAfter(failure);
  done.fail(failure);
}

QCoro::Task<> AuthClient::keepRefreshed(Session fresh) {
  // The refresh token rotates: the new one must be stored before it is relied on.
  if (session_) replacedAccessToken_ = session_->accessToken;
  session_ = std::move(fresh);
  refreshedAt_ = clock().monotonic();
  failedRefreshes_ = 0;
  backOffUntil_.reset();
  backOffFailure_ = nullptr;
  announce(AuthEvent::TokenRefreshed);
  co_await persistSession();
}

QCoro::Task<> AuthClient::runRefresh(Completer<Session> done, quint64 serial) {
  QPointer<AuthClient> self(this);
  if (!session_) {
    refreshing_.reset();
    refreshLimit_.cancel();
    done.fail(std::make_exception_ptr(authSessionMissingError()));
    co_return;
  }
  const quint64 generation = generation_;
  const QString refreshToken = session_->refreshToken;
  const QString userId = session_->user.id;
  const BackendConfig config = config_;
  const Micros started = clock().monotonic();

  std::optional<Session> fresh;
  std::exception_ptr failure;
  for (int attempt = 0;; ++attempt) {
    failure = nullptr;
    try {
      fresh = renewalFromAnswer(co_await sendAuthRequest(config, refreshRequest(refreshToken)), userId);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) {
      done.fail(std::make_exception_ptr(authClientClosedError()));
      co_return;
    }
    if (!failure || !refreshIsCurrent(serial) || generation != generation_ || !holdsRefreshToken(refreshToken))
      break;
    if (classify(failure).verdict != RefreshVerdict::Retry) break;
    // Retries stay within one tick, so the next tick finds no refresh running.
    const Micros wait = auth_policy::retryDelay(attempt, QRandomGenerator::global()->generateDouble());
    if (clock().monotonic() - started + wait >= auth_policy::kRefreshTick) break;
    co_await qor::delay(wait);
    if (!self) {
      done.fail(std::make_exception_ptr(authClientClosedError()));
      co_return;
    }
    if (generation != generation_ || !refreshIsCurrent(serial) || !holdsRefreshToken(refreshToken)) break;
  }

  if (!refreshIsCurrent(serial)) {
    // Its waiters were released by the time limit. A new session that comes
    // late is kept all the same: the server has rotated the refresh token,
    // and the one this session holds would not serve again.
    if (!failure && generation == generation_ && session_ && session_->refreshToken == refreshToken) {
      note(QStringLiteral("a late answer renewed the session"));
      co_await keepRefreshed(*fresh);
    } else if (failure) {
      note(QStringLiteral("a late refresh failure is dropped: ") + authFailureForLog(failure));
    }
    co_return;
  }
  refreshing_.reset();
  refreshLimit_.cancel();

  if (generation != generation_) {
    // A sign-in or sign-out happened meanwhile: this refresh belongs to a
    // session that is gone. Waiters get whatever session stands now.
    if (session_)
      done.complete(*session_);
    else
      done.fail(std::make_exception_ptr(authSessionMissingError()));
    co_return;
  }

  if (!failure) {
    co_await keepRefreshed(*fresh);
    done.complete(*fresh);
    co_return;
  }

  if (!holdsRefreshToken(refreshToken)) {
    // A late answer of an earlier refresh renewed the session meanwhile: this
    // answer speaks of a refresh token the session no longer holds, and
    // whatever it says ends nothing.
    note(QStringLiteral("a refresh of a replaced refresh token failed, keeping the renewed session: ") +
         authFailureForLog(failure));
    done.complete(*session_);
    co_return;
  }

  const RefreshFailure kind = classify(failure);
  const bool stillValid = session_ && !session_->isExpired();
  if (kind.verdict == RefreshVerdict::RateLimited) {
    note(QStringLiteral("refresh refused for its rate, keeping the session and pausing refreshes: ") +
         authFailureForLog(failure));
    pauseUntil_ = clock().monotonic() + Micros(auth_policy::kRateLimitPause);
    pauseFailure_ = failure;
  } else if (kind.verdict == RefreshVerdict::Retry) {
    note(QStringLiteral("refresh failed, keeping the session and backing off: ") + authFailureForLog(failure));
    backOffAfter(failure);
  } else if (kind.code == QStringLiteral("refresh_token_already_used") && stillValid) {
    note(QStringLiteral("refresh failed, keeping the session: ") + authFailureForLog(failure));
  } else {
    note(QStringLiteral("refresh failed, signing out: ") + authFailureForLog(failure));
    clearSessionLocally(/*sessionRefused=*/true);
    co_await persistSession();
  }
  done.fail(failure);
}

void AuthClient::onTick() {
  if (!session_ || refreshing_ || pausedRefreshFailure() || backedOffRefreshFailure() || tokenIsFresh()) return;
  if (session_->timeLeft() <= auth_policy::kRefreshTick * auth_policy::kRefreshThresholdTicks) backgroundRefresh();
}

QCoro::Task<> AuthClient::backgroundRefresh() {
  try {
    co_await sharedRefresh();
  } catch (...) {
    // Logged by runRefresh; the next tick tries again while the session stands.
  }
}

// ---- tokens ----

QCoro::Task<QString> AuthClient::accessToken() {
  QPointer<AuthClient> self(this);
  if (initDone_ && !initDone_->isCompleted()) {
    const Completer<> starting = *initDone_;
    co_await starting;
    if (!self) co_return QString();
  }
  if (!session_) co_return QString();
  // Copies on purpose: QCoro's co_return moves from a non-const lvalue, which
  // would empty the session's own token.
  // A token a refresh has just given is the newest there is, whatever its
  // expiry says; asking again would give the same.
  if (!session_->expiresWithin(auth_policy::kExpiryMargin) || tokenIsFresh())
    co_return QString(session_->accessToken);
  // No refresh may go out now: the token held goes as it is, and the backend
  // says whether it still serves (a refusal comes back as the request's answer).
  if (!refreshing_ && (pausedRefreshFailure() || backedOffRefreshFailure())) co_return QString(session_->accessToken);

  std::optional<Session> fresh;
  std::exception_ptr failure;
  try {
    fresh = co_await sharedRefresh();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return QString();
  if (!failure) co_return fresh->accessToken;
  // A token that has not expired yet still serves this request, and so does
  // the held one once a 429 has paused refreshes.
  if (session_ && (!session_->isExpired() || pausedRefreshFailure())) co_return QString(session_->accessToken);
  std::rethrow_exception(failure);
}

AccessTokenProvider AuthClient::tokenProvider() {
  QPointer<AuthClient> client(this);
  return [client]() { return tokenFrom(client); };
}

QCoro::Task<QString> AuthClient::tokenAfterRefusal(QString refusedToken) {
  if (!session_ || refusedToken.isEmpty()) co_return QString();
  if (refusedToken != session_->accessToken) {
    // Refused requests that were sent before this session's latest refresh
    // go again with its token; one of a session since replaced does not.
    if (refusedToken == replacedAccessToken_) co_return QString(session_->accessToken);
    co_return QString();
  }
  if (!refreshing_ && tokenIsFresh()) {
    // Another refresh would be refused the same way: the request keeps its refusal.
    note(QStringLiteral("the backend refused a token a refresh gave moments ago, not refreshing again"));
    co_return QString();
  }
  if (!refreshing_ && (pausedRefreshFailure() || backedOffRefreshFailure())) {
    // No refresh may go out yet (a 429, or refreshes that failed moments ago).
    co_return QString();
  }
  if (!refreshing_) note(QStringLiteral("the backend refused the access token, refreshing the session"));
  QPointer<AuthClient> self(this);
  const quint64 generation = generation_;
  const Session fresh = co_await sharedRefresh();
  // A sign-in or sign-out meanwhile: the request was another session's.
  if (!self || generation != generation_) co_return QString();
  co_return fresh.accessToken;
}

RefusedTokenHandler AuthClient::refusedTokenHandler() {
  QPointer<AuthClient> client(this);
  return [client](QString refused) { return refusedTokenFrom(client, std::move(refused)); };
}

QString authEventName(AuthEvent event) {
  switch (event) {
    case AuthEvent::InitialSession:
      return QStringLiteral("initialSession");
    case AuthEvent::SignedIn:
      return QStringLiteral("signedIn");
    case AuthEvent::SignedOut:
      return QStringLiteral("signedOut");
    case AuthEvent::TokenRefreshed:
      return QStringLiteral("tokenRefreshed");
    case AuthEvent::UserUpdated:
      return QStringLiteral("userUpdated");
    case AuthEvent::PasswordRecovery:
      return QStringLiteral("passwordRecovery");
  }
  return QStringLiteral("other");
}

}  // namespace qor::backend
