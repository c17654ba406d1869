/*
 * Sends the ZRL reads and writes to Supabase as remote procedure calls. The service methods pack
 * their arguments into JSON, wait for the answer as coroutines and turn it into the type the
 * caller wants. How strict that step is differs: a saved round must come back with an id, while
 * the women's category calls read an unexpected answer as false. Nothing is caught here, so an
 * exception from a call or a check reaches whoever awaits the task.
 */
#include "app/core/zrl/zrl_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/instance.h"

namespace qor {

namespace {

// Gives an explicit null, so the argument is present in the call even without a value.
QJsonValue orNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QString expectId(const QJsonValue& answer, const char* procedure) {
  // Any text passes, even an empty one. Other types throw, with the procedure named in the
  // message.
  if (!answer.isString())
    throw RecordFormatError(QLatin1String(procedure) + QStringLiteral(": expected the round's event id"));
  return answer.toString();
}

bool womenCategories(const QJsonValue& answer) {
  // Only a JSON true counts; a missing key, null, 1 or the text "true" all give false.
  return answer.isObject() && answer.toObject().value(u"women_categories") == QJsonValue(true);
}

}  // namespace

ZrlAnswer ZrlAnswer::fromResponse(const QJsonValue& answer) {
  // An answer that is no object reads as an empty one, which passes the status check and leaves
  // effective at its default.
  const QJsonObject o = answer.toObject();
  const QJsonValue status = o.value(u"status");
  // status is checked but not kept: absent, null or text pass, while a number or an object throws.
  if (!status.isUndefined() && !status.isNull() && !status.isString())
    throw RecordFormatError(QStringLiteral("fn_set_zrl_availability: status: expected a text"));
  ZrlAnswer out;
  if (o.value(u"effective").isString()) out.effective = o.value(u"effective").toString();
  return out;
}

ZrlApi& ZrlApi::instance() {
  return Instance<ZrlApi, SupabaseZrlApi>::get();
}

void ZrlApi::setInstanceForTesting(ZrlApi* api) {
  Instance<ZrlApi, SupabaseZrlApi>::setForTesting(api);
}

QCoro::Task<ZrlBoard> SupabaseZrlApi::board(std::optional<QString> eventId, int limit) {
  QJsonObject args{{QStringLiteral("p_event"), orNull(eventId)}, {QStringLiteral("p_limit"), limit}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_zrl_board"), std::move(args));
  co_return ZrlBoard::fromResponse(answer);
}

QCoro::Task<std::optional<QJsonObject>> SupabaseZrlApi::lineupContext(QString eventId) {
  QJsonObject args{{QStringLiteral("p_kind"), QStringLiteral("zrl")}, {QStringLiteral("p_target"), eventId}};
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_lineup_board_context"), std::move(args));
  // No object means no context, which is a normal result here and not an error.
  if (!answer.isObject()) co_return std::nullopt;
  co_return answer.toObject();
}

QCoro::Task<QString> SupabaseZrlApi::saveRound(ZrlRoundDraft draft, std::optional<QString> eventId) {
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_save_zrl_round"), draft.toParams(eventId));
  // The check runs after the call, so an exception from it does not mean that nothing was saved.
  co_return expectId(answer, "fn_save_zrl_round");
}

QCoro::Task<> SupabaseZrlApi::setLineupV2(QString eventId, QJsonArray riders) {
  QJsonObject args{{QStringLiteral("p_event"), eventId}, {QStringLiteral("p_riders"), riders}};
  // The answer is dropped; the caller learns of a failure only through an exception.
  co_await SupabaseService::client().rpc(QStringLiteral("fn_set_zrl_lineup_v2"), std::move(args));
}

QCoro::Task<> SupabaseZrlApi::publishLineup(QString eventId) {
  QJsonObject args{{QStringLiteral("p_event"), eventId}};
  co_await SupabaseService::client().rpc(QStringLiteral("fn_publish_zrl_lineup"), std::move(args));
}

QCoro::Task<ZrlAnswer> SupabaseZrlApi::setAvailability(QString eventId, std::optional<QString> status) {
  QJsonObject args{{QStringLiteral("p_event"), eventId}, {QStringLiteral("p_status"), orNull(status)}};
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_set_zrl_availability"), std::move(args));
  co_return ZrlAnswer::fromResponse(answer);
}

ZrlEligibilityApi& ZrlEligibilityApi::instance() {
  return Instance<ZrlEligibilityApi, SupabaseZrlEligibilityApi>::get();
}

void ZrlEligibilityApi::setInstanceForTesting(ZrlEligibilityApi* api) {
  Instance<ZrlEligibilityApi, SupabaseZrlEligibilityApi>::setForTesting(api);
}

QCoro::Task<bool> SupabaseZrlEligibilityApi::myWomenCategories() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_my_zrl_eligibility"), {});
  co_return womenCategories(answer);
}

QCoro::Task<bool> SupabaseZrlEligibilityApi::setMyWomenCategories(bool value) {
  QJsonObject args{{QStringLiteral("p_women_categories"), value}};
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_set_my_zrl_eligibility"), std::move(args));
  // Returns what the server answered, which need not be the value passed in.
  co_return womenCategories(answer);
}

}  // namespace qor
