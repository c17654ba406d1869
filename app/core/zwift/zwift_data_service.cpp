/*
 * Runs each Zwift data operation as one remote procedure on the Supabase client. A method packs
 * its arguments under the procedure's parameter names, awaits call and, where the answer matters,
 * hands it to the matching record's reader. Nothing is cached between calls, and errors pass
 * through to whoever awaits the task. The exception is zwiftSignedInRiderId, which turns a failure
 * into none.
 */
#include "app/core/zwift/zwift_data_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "app/core/zwift/zwift_id_api.h"
#include "lib/base/instance.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// Keeps the key in the arguments with an explicit null, so "not given" stays distinct from false.
QJsonValue orNull(const std::optional<bool>& flag) {
  return flag ? QJsonValue(*flag) : QJsonValue(QJsonValue::Null);
}

// The parameters are taken by value so that they live in the coroutine's frame and do not depend
// on the caller's temporaries while the request is pending.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

}  // namespace

ZwiftDataService& ZwiftDataService::instance() {
  return Instance<ZwiftDataService, SupabaseZwiftDataService>::get();
}

void ZwiftDataService::setInstanceForTesting(ZwiftDataService* service) {
  // The template arguments must match those in instance(); another pair would be a separate
  // Instance type, and the replacement would not be the one instance() looks up.
  Instance<ZwiftDataService, SupabaseZwiftDataService>::setForTesting(service);
}

QCoro::Task<std::optional<RiderZwiftData>> SupabaseZwiftDataService::riderZwift(QString riderId) {
  QJsonObject args{{QStringLiteral("p_rider"), riderId}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_rider_zwift"), std::move(args));
  co_return RiderZwiftData::fromJson(answer);
}

QCoro::Task<QHash<QString, std::optional<RiderZwiftData>>> SupabaseZwiftDataService::riderZwiftMany(
    QStringList riderIds) {
  QHash<QString, std::optional<RiderZwiftData>> out;
  if (riderIds.isEmpty()) co_return out;
  QJsonObject args{{QStringLiteral("p_riders"), QJsonArray::fromStringList(riderIds)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_rider_zwift_many"), std::move(args));
  if (!answer.isObject()) co_return out;
  const QJsonObject map = answer.toObject();
  // A key whose value is no object stays in the map with none. For {"a": {...}, "b": null}, a has
  // data and b has none, while a rider the backend left out has no key, so callers must tell the
  // two apart by contains().
  for (auto it = map.begin(); it != map.end(); ++it) out.insert(it.key(), RiderZwiftData::fromJson(it.value()));
  co_return out;
}

QCoro::Task<MyZwiftData> SupabaseZwiftDataService::myData() {
  const QJsonValue answer = co_await call(QStringLiteral("fn_my_zwift_data"), QJsonObject());
  co_return MyZwiftData::fromJson(answer);
}

QCoro::Task<> SupabaseZwiftDataService::recordLinkConsent() {
  // Uses the same procedure as setPrefs, but with null switches, so recording the consent leaves
  // the rider's choices as they are.
  QJsonObject args{{QStringLiteral("p_data_enabled"), QJsonValue::Null},
                 {QStringLiteral("p_share_power"), QJsonValue::Null},
                 {QStringLiteral("p_consent_version"), kZwiftDataConsentVersion}};
  co_await call(QStringLiteral("fn_set_zwift_data_prefs"), std::move(args));
}

QCoro::Task<MyZwiftData> SupabaseZwiftDataService::setPrefs(ZwiftDataPrefsChange change) {
  QJsonObject args{{QStringLiteral("p_data_enabled"), orNull(change.dataEnabled)},
                   {QStringLiteral("p_share_power"), orNull(change.sharePower)},
                   {QStringLiteral("p_consent_version"), kZwiftDataConsentVersion}};
  // Unlike the two switches above, this key is left out entirely when not given. The test is for
  // presence, not value, so an explicit false is still sent.
  if (change.showLeague) args.insert(QStringLiteral("p_show_league"), *change.showLeague);
  const QJsonValue answer = co_await call(QStringLiteral("fn_set_zwift_data_prefs"), std::move(args));
  co_return MyZwiftData::fromJson(answer);
}

QCoro::Task<> SupabaseZwiftDataService::refresh() {
  // The answer is dropped. A caller that wants to see the effect reads myData(), whose queued flag
  // tells whether a refresh waits.
  co_await call(QStringLiteral("fn_refresh_my_zwift_data"), QJsonObject());
}

QCoro::Task<> SupabaseZwiftDataService::requestLookup(QString name) {
  QJsonObject args{{QStringLiteral("p_name"), name}};
  co_await call(QStringLiteral("fn_request_zwift_lookup"), std::move(args));
}

QCoro::Task<std::optional<ZwiftLookup>> SupabaseZwiftDataService::myLookup() {
  const QJsonValue answer = co_await call(QStringLiteral("fn_my_zwift_lookup"), QJsonObject());
  co_return ZwiftLookup::fromJson(answer);
}

QCoro::Task<std::optional<QString>> SupabaseZwiftDataService::answerLookup(QString requestId,
                                                                           std::optional<qint64> zwiftId) {
  QJsonObject args{{QStringLiteral("p_request"), requestId},
                   {QStringLiteral("p_zwift_id"), zwiftId ? QJsonValue(*zwiftId) : QJsonValue(QJsonValue::Null)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_answer_zwift_lookup"), std::move(args));
  // toObject() gives an empty object for any other kind of value, so a missing claim ends as an
  // undefined message here instead of an error. An answer of {"claim": {"message": "Zwift ID
  // linked."}} returns that text.
  const QJsonValue message = answer.toObject().value(u"claim").toObject().value(u"message");
  if (!answer.isObject() || !answer.toObject().value(u"claim").isObject() || !message.isString())
    co_return std::nullopt;
  co_return message.toString();
}

QCoro::Task<> SupabaseZwiftDataService::adminSet(QString riderId, AdminZwiftValues values) {
  // The optional values test for presence, so a vELO of 0 is sent as 0 and only a missing one
  // becomes null.
  QJsonObject args{{QStringLiteral("p_rider"), riderId},
                 {QStringLiteral("p_zp_category"),
                  values.zpCategory ? QJsonValue(*values.zpCategory) : QJsonValue(QJsonValue::Null)},
                 {QStringLiteral("p_velo"), values.velo ? QJsonValue(*values.velo) : QJsonValue(QJsonValue::Null)},
                 {QStringLiteral("p_reason"), values.reason}};
  co_await call(QStringLiteral("fn_admin_set_rider_zwift"), std::move(args));
}

QCoro::Task<> SupabaseZwiftDataService::adminRefresh(QString riderId) {
  QJsonObject args{{QStringLiteral("p_rider"), riderId}};
  co_await call(QStringLiteral("fn_admin_refresh_rider_zwift"), std::move(args));
}

QCoro::Task<ZrlRoundResults> SupabaseZwiftDataService::roundResults(QString eventId) {
  // eventId is copied into the arguments, not moved, because the reader below needs it again after
  // the await.
  QJsonObject args{{QStringLiteral("p_event"), eventId}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_zrl_round_results"), std::move(args));
  co_return ZrlRoundResults::fromJson(eventId, answer);
}

QCoro::Task<QList<ZrlHistoryEntry>> SupabaseZwiftDataService::riderZrlHistory(QString riderId) {
  QJsonObject args{{QStringLiteral("p_rider"), riderId}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_rider_zrl_history"), std::move(args));
  co_return ZrlHistoryEntry::listFromJson(answer);
}

QCoro::Task<ZrlSeasonRiderResults> SupabaseZwiftDataService::seasonRiderResults(std::optional<QString> label) {
  QJsonObject args{{QStringLiteral("p_team"), QJsonValue(QJsonValue::Null)},
                   {QStringLiteral("p_label"), label ? QJsonValue(*label) : QJsonValue(QJsonValue::Null)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_zrl_season_rider_results"), std::move(args));
  co_return ZrlSeasonRiderResults::fromJson(answer);
}

QCoro::Task<> SupabaseZwiftDataService::setZrlEventId(QString eventId, QString text, bool force) {
  QJsonObject args{{QStringLiteral("p_event"), eventId},
                                                        {QStringLiteral("p_text"), text},
                                                        {QStringLiteral("p_force"), force}};
  // No answer is returned, so a caller learns of a refusal only through an exception from the
  // await.
  co_await call(QStringLiteral("fn_set_zrl_event_id"), std::move(args));
}

std::optional<QString> zwiftSignedInRiderId() {
  // A failed read looks the same as being signed out, so a view comparing rider ids treats the
  // page as another rider's instead of failing.
  try {
    return ZwiftIdApi::signedInUserIdDefault();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace qor
