/*
 * Turns each season operation into one remote procedure call and reads the JSON answer into a
 * typed value. A method packs its arguments under "p_" keys, awaits call(), and then either parses
 * the answer or drops it. Nothing here catches, so an error thrown by the call or by a parser
 * reaches whoever awaits the task. The implementation keeps no state between calls.
 */
#include "app/core/zrl/zrl_season_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "lib/base/instance.h"

namespace qor {

namespace {

// The key is always sent: an absent text becomes JSON null, while a present but empty text still
// goes out as a string.
QJsonValue orNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Both parameters are taken by value so that they live in the coroutine frame while the request is
// suspended.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

}  // namespace

ZrlSeasonApi& ZrlSeasonApi::instance() {
  return Instance<ZrlSeasonApi, SupabaseZrlSeasonApi>::get();
}

void ZrlSeasonApi::setInstanceForTesting(ZrlSeasonApi* api) {
  Instance<ZrlSeasonApi, SupabaseZrlSeasonApi>::setForTesting(api);
}

QCoro::Task<ZrlSeasonBoard> SupabaseZrlSeasonApi::seasonBoard(std::optional<QString> teamId,
                                                              std::optional<QString> label) {
  QJsonObject args{{QStringLiteral("p_team"), orNull(teamId)}, {QStringLiteral("p_label"), orNull(label)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_zrl_season_board"), std::move(args));
  // An answer that is not an object gives an empty board here rather than an error.
  co_return ZrlSeasonBoard::fromResponse(answer);
}

QCoro::Task<std::optional<ZrlResult>> SupabaseZrlSeasonApi::result(QString eventId) {
  QJsonObject args{{QStringLiteral("p_event"), eventId}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_zrl_result"), std::move(args));
  co_return ZrlResult::fromJson(answer);
}

QCoro::Task<std::optional<ZrlResult>> SupabaseZrlSeasonApi::saveResult(QString eventId, qint64 position,
                                                                        std::optional<double> points,
                                                                        std::optional<QString> url) {
  // Points are tested for presence, not for value: 0 points are sent as 0, and only missing points
  // are sent as null.
  QJsonObject args{{QStringLiteral("p_event"), eventId},
                   {QStringLiteral("p_position"), position},
                   {QStringLiteral("p_points"), points ? QJsonValue(*points) : QJsonValue(QJsonValue::Null)},
                   {QStringLiteral("p_url"), orNull(url)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_save_zrl_result"), std::move(args));
  co_return ZrlResult::fromJson(answer);
}

QCoro::Task<QString> SupabaseZrlSeasonApi::duplicateRound(QString eventId, QDateTime newStart) {
  QJsonObject args{{QStringLiteral("p_event"), eventId}, {QStringLiteral("p_new_start"), zrlWireTime(newStart)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_duplicate_zrl_round"), std::move(args));
  // The server has already answered when this throws, so the error does not prove that no round
  // was created.
  if (!answer.isString())
    throw RecordFormatError(QStringLiteral("fn_duplicate_zrl_round: expected the new round's event id"));
  co_return answer.toString();
}

QCoro::Task<> SupabaseZrlSeasonApi::markRegistered(QString eventId, bool done) {
  QJsonObject args{{QStringLiteral("p_event"), eventId}, {QStringLiteral("p_done"), done}};
  co_await call(QStringLiteral("fn_mark_zrl_registered"), std::move(args));
}

QCoro::Task<> SupabaseZrlSeasonApi::setMany(ZrlAnswerList answers) {
  QJsonArray list;
  // Entries are sent as given, without merging: an event listed twice goes out twice, and an empty
  // list still makes the call with an empty array.
  for (const auto& [eventId, status] : answers)
    list.append(QJsonObject{{QStringLiteral("event_id"), eventId}, {QStringLiteral("status"), orNull(status)}});
  QJsonObject args{{QStringLiteral("p_answers"), list}};
  co_await call(QStringLiteral("fn_set_zrl_availability_many"), std::move(args));
}

QCoro::Task<> SupabaseZrlSeasonApi::staffSet(QString eventId, QString riderId, QString status, QString reason) {
  // A reason of only spaces is sent as an empty string, not as null.
  QJsonObject args{{QStringLiteral("p_event"), eventId},
                   {QStringLiteral("p_rider"), riderId},
                   {QStringLiteral("p_status"), status},
                   {QStringLiteral("p_reason"), reason.trimmed()}};
  co_await call(QStringLiteral("fn_staff_set_zrl_availability"), std::move(args));
}

QCoro::Task<qint64> SupabaseZrlSeasonApi::bulkCreate(QString teamId, QJsonObject shared, QJsonArray races) {
  // Kept as the fallback result for an answer that carries no count.
  const qsizetype sent = races.size();
  QJsonObject args{{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_shared"), shared}, {QStringLiteral("p_races"), races}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_save_zrl_rounds_bulk"), std::move(args));
  // With 6 races sent, {"count": 4} returns 4, but an answer without a readable count returns 6.
  // The result is therefore the server's own number only when it supplied one.
  if (answer.isObject())
    if (const std::optional<qint64> count = readIntOrNull(answer.toObject().value(u"count"))) co_return *count;
  co_return sent;
}

}  // namespace qor
