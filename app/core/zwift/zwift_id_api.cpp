/*
 * Claims, reports and reads the signed-in rider's Zwift ID through backend procedures and
 * remembers one status together with its user and time. A read goes from myStatus through
 * fetchStatus to the replaceable procedure caller, and store fills the cache when the answer
 * arrives. Claims and reports end with invalidate, which empties the cache, drops the running load
 * and raises the shared revision counter. Errors of a read end as none, while those of a claim or
 * report reach the caller.
 */
#include "app/core/zwift/zwift_id_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/zwift_claim_disputed.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <chrono>

using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr Micros kStatusLifetime = 120s;

// The backend has no such procedure (an older database).
bool isFunctionMissing(const std::exception& error) {
  // The pointer cast gives null for other exception types, so only a REST error with this code
  // counts.
  const auto* rest = dynamic_cast<const backend::RestError*>(&error);
  return rest && rest->code() == QStringLiteral("PGRST202");
}

QJsonValue zwiftIdParam(const QJsonObject& params) {
  const QJsonValue id = params.value(QStringLiteral("p_zwift_id"));
  // Inserting an undefined value into a QJsonObject removes the key, so a missing ID is turned
  // into null to keep the parameter in the call.
  return id.isUndefined() ? QJsonValue(QJsonValue::Null) : id;
}

QJsonObject claimParams(std::optional<qint64> zwiftId) {
  return QJsonObject{{QStringLiteral("p_zwift_id"), zwiftId ? QJsonValue(*zwiftId) : QJsonValue(QJsonValue::Null)}};
}

}  // namespace

ValueNotifier<int>& zwiftStatusRevision() {
  static ValueNotifier<int> revision{0};
  return revision;
}

ZwiftIdApi::ZwiftIdApi() {
  resetForTesting();
}

ZwiftIdApi& ZwiftIdApi::instance() {
  static ZwiftIdApi api;
  return api;
}

// The constructor runs this too, so the defaults are set in one place. Unlike invalidate, it
// leaves zwiftStatusRevision as it is.
void ZwiftIdApi::resetForTesting() {
  signedInUserId_ = &ZwiftIdApi::signedInUserIdDefault;
  rpc_ = [](QString procedure, QJsonObject params) { return supabaseRpc(std::move(procedure), std::move(params)); };
  cachedUserId_.reset();
  cachedStatus_.reset();
  cachedAt_.reset();
  loadingFor_.reset();
  load_.invalidate();
}

std::optional<QString> ZwiftIdApi::signedInUserIdDefault() {
  if (!SupabaseService::isInitialized()) return std::nullopt;
  if (auto user = SupabaseService::currentUser()) return user->id;
  return std::nullopt;
}

QCoro::Task<QJsonValue> ZwiftIdApi::supabaseRpc(QString procedure, QJsonObject params) {
  // The arguments are built anew for each known procedure, so extra keys in `params` are not sent.
  QJsonObject args;
  if (procedure == QStringLiteral("fn_my_zwift_status")) {
    // no parameters
  } else if (procedure == QStringLiteral("fn_claim_my_zwift_id") || procedure == QStringLiteral("fn_set_my_zwift_id")) {
    args.insert(QStringLiteral("p_zwift_id"), zwiftIdParam(params));
  } else if (procedure == QStringLiteral("fn_report_zwift_id")) {
    args.insert(QStringLiteral("p_zwift_id"), zwiftIdParam(params));
    const QJsonValue note = params.value(QStringLiteral("p_note"));
    args.insert(QStringLiteral("p_note"), note.isUndefined() ? QJsonValue(QJsonValue::Null) : note);
  } else {
    // In a coroutine this reaches the caller at its co_await, not at the call.
    throw Error(QStringLiteral("ArgumentError"), QStringLiteral("not a Zwift ID RPC"));
  }
  co_return co_await SupabaseService::client().rpc(procedure, args);
}

QCoro::Task<std::optional<ZwiftIdStatus>> ZwiftIdApi::myStatus(bool force) {
  const std::optional<QString> user = signedInUserId_();
  if (!user) co_return std::nullopt;
  // `cachedAt_` tells whether the cache is filled, not `cachedStatus_`: an answer that parsed to
  // none is kept for 120 s as well. The monotonic clock keeps the age right when the system time
  // is changed.
  if (!force && cachedAt_ && cachedUserId_ == user && clock().monotonic() - *cachedAt_ < kStatusLifetime) {
    // A copy: GCC 12 would move the cached member out when named in co_return.
    std::optional<ZwiftIdStatus> cached = cachedStatus_;
    co_return cached;
  }
  // Both functions hold copies, so a running load keeps the procedure caller and the user it began
  // with, whatever is set or signed in meanwhile.
  auto loader = [rpc = rpc_] { return fetchStatus(rpc); };
  auto store = [this, userId = *user](const Loaded& status) { return this->store(userId, status); };
  // A forced load or one for another user takes the slot; the one it replaces runs on.
  const bool share = !force && load_.isLoading() && loadingFor_ == user;
  const Completer<Loaded> running = share ? load_.join(loader, store) : load_.startNew(loader, store);
  loadingFor_ = user;
  try {
    co_return co_await running;
  } catch (...) {
    co_return std::nullopt;  // logged by fetchStatus
  }
}

QCoro::Task<ZwiftIdApi::Loaded> ZwiftIdApi::fetchStatus(Rpc rpc) {
  try {
    const QJsonValue answer = co_await rpc(QStringLiteral("fn_my_zwift_status"), QJsonObject());
    co_return ZwiftIdStatus::fromJson(answer);
  } catch (const std::exception& e) {
    // A missing procedure is expected with an older database and stays out of the log. The error
    // still goes on to myStatus, which turns it into none.
    if (!isFunctionMissing(e)) log(u"ZwiftIdApi", QStringLiteral("status failed: ") + errorText(e));
    throw;
  } catch (...) {
    log(u"ZwiftIdApi", QStringLiteral("status failed: unknown error"));
    throw;
  }
}

bool ZwiftIdApi::store(const QString& userId, const Loaded& status) {
  // Asked again here because the user may have changed while the request ran.
  if (signedInUserId_() != userId) return false;  // the answer for whoever was signed in before
  cachedUserId_ = userId;
  cachedStatus_ = status;
  cachedAt_ = clock().monotonic();
  return true;
}

void ZwiftIdApi::invalidate() {
  load_.invalidate();
  cachedUserId_.reset();
  cachedStatus_.reset();
  cachedAt_.reset();
  loadingFor_.reset();
  auto& revision = zwiftStatusRevision();
  // Raised last, so that a listener which reads the status right away finds neither an old cache
  // entry nor a running load to join.
  revision.setValue(revision.value() + 1);
}

QCoro::Task<ZwiftClaimOutcome> ZwiftIdApi::claim(std::optional<qint64> zwiftId) {
  // Raising the revision here can start reloads while the claim is still under way, and those may
  // read the old status. The second invalidate after the answer drops them.
  invalidate();
  const QJsonObject params = claimParams(zwiftId);
  std::optional<ZwiftClaimOutcome> outcome;
  std::exception_ptr failure;
  bool procedureMissing = false;
  try {
    const QJsonValue answer = co_await rpc_(QStringLiteral("fn_claim_my_zwift_id"), params);
    outcome = ZwiftClaimOutcome::fromJson(answer, zwiftId);
  } catch (const std::exception& e) {
    // co_await is not allowed inside a handler, so the handlers only note what happened and the
    // fallback call runs after them.
    if (isFunctionMissing(e))
      procedureMissing = true;
    else
      failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
  }
  if (procedureMissing) {
    // An older backend: the plain setter links the ID without a check.
    try {
      co_await rpc_(QStringLiteral("fn_set_my_zwift_id"), params);
      // The setter's answer is not used; the outcome is made from a null answer and the ID that
      // was asked for.
      outcome = ZwiftClaimOutcome::fromJson(QJsonValue(), zwiftId);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // Runs after a failure too, since a request that failed here may still have changed the status
  // on the backend. For that reason the error is held back until now.
  invalidate();
  if (failure) std::rethrow_exception(failure);
  // Without a failure one of the two calls has filled `outcome`, so it can be dereferenced.
  co_return *outcome;
}

// Works like claim, with the error held until the cache is cleared, but without a fallback: a
// missing procedure is passed on like other errors.
QCoro::Task<ZwiftClaimOutcome> ZwiftIdApi::report(qint64 zwiftId, QString note) {
  std::optional<ZwiftClaimOutcome> outcome;
  std::exception_ptr failure;
  try {
    QJsonObject params;
    params.insert(QStringLiteral("p_zwift_id"), zwiftId);
    params.insert(QStringLiteral("p_note"), note);
    const QJsonValue answer = co_await rpc_(QStringLiteral("fn_report_zwift_id"), params);
    outcome = ZwiftClaimOutcome::fromJson(answer, zwiftId);
  } catch (...) {
    failure = std::current_exception();
  }
  invalidate();
  if (failure) std::rethrow_exception(failure);
  co_return *outcome;
}

QCoro::Task<> claimMyZwiftIdOrThrow(std::optional<qint64> zwiftId) {
  const ZwiftClaimOutcome outcome = co_await ZwiftIdApi::instance().claim(zwiftId);
  // claim returns normally when a check was opened; callers of this function get that case as an
  // exception instead.
  if (outcome.opensCheck()) throw ZwiftClaimDisputed(outcome.message);
}

}  // namespace qor
