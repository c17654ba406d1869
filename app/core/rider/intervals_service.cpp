/*
 * Carries a rider's requests about the training-service link to the backend and turns the answers
 * into typed records. Connect and sync share one edge function through invoke, which hands back an
 * answer only when its "ok" is true and throws otherwise. The remaining operations call a database
 * procedure or read a table directly, so their failures do not become an IntervalsException here.
 * No call leaves state behind for the next.
 */
#include "app/core/rider/intervals_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/instance.h"

#include <QJsonArray>

namespace qor {

namespace {

// The reads, made outside the coroutines that run them.
backend::RestQuery powerProfileQuery(const QString& riderId) {
  return SupabaseService::client()
      .from(QStringLiteral("rider_power_profile"))
      .select(QStringLiteral("window, secs, watts, sampled_at"))
      .eq(QStringLiteral("rider_id"), riderId);
}

}  // namespace

SupabaseIntervalsService& SupabaseIntervalsService::instance() {
  return Instance<SupabaseIntervalsService>::get();
}

void SupabaseIntervalsService::setInstanceForTesting(SupabaseIntervalsService* service) {
  Instance<SupabaseIntervalsService>::setForTesting(service);
}

// `body` is taken by value so that it lives in the coroutine's own frame while the request is
// awaited; a reference could dangle after the caller moves on.
QCoro::Task<QJsonObject> SupabaseIntervalsService::invoke(QJsonObject body) {
  backend::FunctionResponse response;
  try {
    response = co_await SupabaseService::client().functions().invoke(QStringLiteral("intervals-link"), body);
  } catch (const backend::FunctionError& e) {
    // No answer at all (no connection, a time-out) passes through as it is.
    if (e.failureKind() == backend::FunctionError::Kind::Fetch) throw;
    // The refusal's details go through the same reader as a refusal that arrives as a normal
    // answer, so callers handle one exception type for both.
    throw IntervalsException::fromResponse(e.details());
  }
  if (!response.data.isObject()) throw IntervalsException(QStringLiteral("intervals_unavailable"), std::nullopt);
  const QJsonObject answer = response.data.toObject();
  // The comparison is strict about type: an "ok" of 1 or "true" counts as a refusal, and so does a
  // missing one.
  if (answer.value(QStringLiteral("ok")) == QJsonValue(true)) co_return answer;
  throw IntervalsException::fromResponse(answer);
}

QCoro::Task<IntervalsConnectResult> SupabaseIntervalsService::connect(QString apiKey, bool consent) {
  QJsonObject body;
  body.insert(QStringLiteral("action"), QStringLiteral("connect"));
  // A pasted key often carries a space or line break at its ends. A blank key is still sent, as an
  // empty text.
  body.insert(QStringLiteral("api_key"), apiKey.trimmed());
  body.insert(QStringLiteral("consent"), consent);
  const QJsonObject answer = co_await invoke(std::move(body));
  co_return IntervalsConnectResult::fromJson(answer);
}

QCoro::Task<IntervalsSyncResult> SupabaseIntervalsService::syncNow() {
  QJsonObject body;
  body.insert(QStringLiteral("action"), QStringLiteral("sync"));
  const QJsonObject answer = co_await invoke(std::move(body));
  co_return IntervalsSyncResult::fromJson(answer);
}

QCoro::Task<> SupabaseIntervalsService::disconnect() {
  co_await SupabaseService::client().rpc(QStringLiteral("fn_intervals_disconnect"), QJsonObject());
}

QCoro::Task<bool> SupabaseIntervalsService::setSharing(bool share) {
  QJsonObject args;
  args.insert(QStringLiteral("p_share"), share);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_intervals_set_sharing"), std::move(args));
  // False also stands for an answer that cannot be read, so setSharing(true) may return false
  // without an exception.
  co_return answer.isObject() && answer.toObject().value(QStringLiteral("sharing")) == QJsonValue(true);
}

QCoro::Task<std::optional<IntervalsStatus>> SupabaseIntervalsService::myStatus() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_intervals_my_status"), QJsonObject());
  // Anything but an object reads as not linked, while an object with wrong value types fails in
  // fromJson.
  if (!answer.isObject()) co_return std::nullopt;
  co_return IntervalsStatus::fromJson(answer.toObject());
}

QCoro::Task<QList<TrainingDay>> SupabaseIntervalsService::trainingDays(QString riderId, int days) {
  QJsonObject args;
  args.insert(QStringLiteral("p_rider"), riderId);
  args.insert(QStringLiteral("p_days"), days);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_rider_training_days"), std::move(args));
  // An answer of the wrong shape throws instead of passing for a rider without data, so an empty
  // result means the procedure listed no days. One bad entry fails the whole list.
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_rider_training_days: expected a list"));
  QList<TrainingDay> out;
  for (const QJsonValue& v : answer.toArray()) {
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("fn_rider_training_days: expected objects"));
    out.append(TrainingDay::fromJson(v.toObject()));
  }
  co_return out;
}

QCoro::Task<QList<training::PowerProfile>> SupabaseIntervalsService::powerProfiles(QString riderId) {
  const backend::RestResult result = co_await powerProfileQuery(riderId).execute();
  QList<training::PowerProfile> out;
  // The query asks for no order, so a curve is to be found by its `window`, not by its place in
  // the list.
  for (const QJsonValue& v : result.rows()) out.append(training::PowerProfile::fromJson(v.toObject()));
  co_return out;
}

}  // namespace qor
