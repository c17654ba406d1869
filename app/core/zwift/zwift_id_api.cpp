#include "app/core/zwift/zwift_id_api.h"

#include "app/core/services/supabase_service.h"
#include "app/core/errors/zwift_claim_disputed.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr Micros kStatusLifetime = 120s;

// The backend has no such procedure (an older database).
bool isFunctionMissing(const std::exception& error) {
  const auto* rest = dynamic_cast<const backend::RestError*>(&error);
  return rest && rest->code() == "PGRST202"_L1;
}

QJsonValue zwiftIdParam(const QJsonObject& params) {
  const QJsonValue id = params.value("p_zwift_id"_L1);
  return id.isUndefined() ? QJsonValue(QJsonValue::Null) : id;
}

QJsonObject claimParams(std::optional<qint64> zwiftId) {
  return QJsonObject{{u"p_zwift_id"_s, zwiftId ? QJsonValue(*zwiftId) : QJsonValue(QJsonValue::Null)}};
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

void ZwiftIdApi::resetForTesting() {
  signedInUserId_ = &ZwiftIdApi::signedInUserIdDefault;
  rpc_ = [](QString procedure, QJsonObject params) { return supabaseRpc(std::move(procedure), std::move(params)); };
  cachedUserId_.reset();
  cachedStatus_.reset();
  cachedAt_.reset();
  inFlightUserId_.reset();
  inFlight_.reset();
  inFlightId_ = 0;
}

std::optional<QString> ZwiftIdApi::signedInUserIdDefault() {
  if (!SupabaseService::isInitialized()) return std::nullopt;
  if (auto user = SupabaseService::currentUser()) return user->id;
  return std::nullopt;
}

QCoro::Task<QJsonValue> ZwiftIdApi::supabaseRpc(QString procedure, QJsonObject params) {
  QJsonObject args;
  if (procedure == "fn_my_zwift_status"_L1) {
    // no parameters
  } else if (procedure == "fn_claim_my_zwift_id"_L1 || procedure == "fn_set_my_zwift_id"_L1) {
    args.insert("p_zwift_id"_L1, zwiftIdParam(params));
  } else if (procedure == "fn_report_zwift_id"_L1) {
    args.insert("p_zwift_id"_L1, zwiftIdParam(params));
    const QJsonValue note = params.value("p_note"_L1);
    args.insert("p_note"_L1, note.isUndefined() ? QJsonValue(QJsonValue::Null) : note);
  } else {
    throw Error(u"ArgumentError"_s, u"not a Zwift ID RPC"_s);
  }
  co_return co_await SupabaseService::client().rpc(procedure, args);
}

QCoro::Task<std::optional<ZwiftIdStatus>> ZwiftIdApi::myStatus(bool force) {
  const std::optional<QString> user = signedInUserId_();
  if (!user) co_return std::nullopt;
  if (!force && cachedAt_ && cachedUserId_ == user && clock().monotonic() - *cachedAt_ < kStatusLifetime)
    co_return cachedStatus_;
  if (!force && inFlight_ && inFlightUserId_ == user) {
    const auto shared = *inFlight_;
    co_return co_await shared;
  }
  const Completer<std::optional<ZwiftIdStatus>> done;
  const quint64 id = nextLoadId_++;
  inFlight_ = done;
  inFlightUserId_ = user;
  inFlightId_ = id;
  load(this, *user, generation_, id, done);  // runs on; completes `done`
  co_return co_await done;
}

QCoro::Task<> ZwiftIdApi::load(ZwiftIdApi* api, QString userId, int generation, quint64 loadId,
                               Completer<std::optional<ZwiftIdStatus>> done) {
  std::optional<ZwiftIdStatus> result;
  try {
    const QJsonValue answer = co_await api->rpc_(u"fn_my_zwift_status"_s, QJsonObject());
    const std::optional<ZwiftIdStatus> status = ZwiftIdStatus::fromJson(answer);
    // An invalidate or another user in the meantime makes this answer worthless.
    if (generation == api->generation_ && api->signedInUserId_() == userId) {
      api->cachedUserId_ = userId;
      api->cachedStatus_ = status;
      api->cachedAt_ = clock().monotonic();
      result = status;
    }
  } catch (const std::exception& e) {
    if (!isFunctionMissing(e)) log(u"ZwiftIdApi", u"status failed: "_s + errorText(e));
  } catch (...) {
    log(u"ZwiftIdApi", u"status failed: unknown error"_s);
  }
  if (api->inFlight_ && api->inFlightId_ == loadId) {
    api->inFlight_.reset();
    api->inFlightUserId_.reset();
  }
  done.complete(result);
}

void ZwiftIdApi::invalidate() {
  ++generation_;
  cachedUserId_.reset();
  cachedStatus_.reset();
  cachedAt_.reset();
  inFlightUserId_.reset();
  inFlight_.reset();
  auto& revision = zwiftStatusRevision();
  revision.setValue(revision.value() + 1);
}

QCoro::Task<ZwiftClaimOutcome> ZwiftIdApi::claim(std::optional<qint64> zwiftId) {
  invalidate();
  const QJsonObject params = claimParams(zwiftId);
  std::optional<ZwiftClaimOutcome> outcome;
  std::exception_ptr failure;
  bool procedureMissing = false;
  try {
    const QJsonValue answer = co_await rpc_(u"fn_claim_my_zwift_id"_s, params);
    outcome = ZwiftClaimOutcome::fromJson(answer, zwiftId);
  } catch (const std::exception& e) {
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
      co_await rpc_(u"fn_set_my_zwift_id"_s, params);
      outcome = ZwiftClaimOutcome::fromJson(QJsonValue(), zwiftId);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  invalidate();
  if (failure) std::rethrow_exception(failure);
  co_return *outcome;
}

QCoro::Task<ZwiftClaimOutcome> ZwiftIdApi::report(qint64 zwiftId, QString note) {
  std::optional<ZwiftClaimOutcome> outcome;
  std::exception_ptr failure;
  try {
    QJsonObject params;
    params.insert("p_zwift_id"_L1, zwiftId);
    params.insert("p_note"_L1, note);
    const QJsonValue answer = co_await rpc_(u"fn_report_zwift_id"_s, params);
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
  if (outcome.opensCheck()) throw ZwiftClaimDisputed(outcome.message);
}

}  // namespace qor
