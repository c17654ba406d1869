/*
 * Carries out each stage line-up operation as one remote procedure call on the Supabase client:
 * build the JSON arguments, await the answer, and let the record types read it. Nothing is caught
 * here, so an exception from the call passes to whoever awaits the task. The swappable service's
 * instance is obtained through the shared Instance helper, which also takes the replacement used
 * by tests.
 */
#include "app/core/lineups/stage_lineup_api.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/instance.h"

#include <QJsonObject>

namespace qor {

namespace {

// The keys are the procedures' parameter names, so they must match the backend exactly.
QJsonObject stageAndTeam(const QString& stageId, const QString& teamId) {
  return QJsonObject{{QStringLiteral("p_stage"), stageId}, {QStringLiteral("p_team"), teamId}};
}

}  // namespace

StageLineupApi& StageLineupApi::instance() {
  return Instance<StageLineupApi>::get();
}

void StageLineupApi::setInstanceForTesting(StageLineupApi* api) {
  Instance<StageLineupApi>::setForTesting(api);
}

// The id is taken by value, as in the other calls, because a coroutine's reference parameter could
// dangle once it suspends.
QCoro::Task<std::optional<MyStageStatus>> SupabaseStageLineupApi::myStatus(QString stageId) {
  QJsonObject args{{QStringLiteral("p_stage"), stageId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_stage_my_status"), args);
  co_return MyStageStatus::fromJson(answer);
}

QCoro::Task<> SupabaseStageLineupApi::setAvailability(QString stageId, std::optional<StageAvailability> answer,
                                                      std::optional<QString> note) {
  QJsonObject args;
  args.insert(QStringLiteral("p_stage"), stageId);
  // A default QJsonValue is JSON null, so the key is still sent and clearing stays an explicit
  // request.
  args.insert(QStringLiteral("p_status"), answer ? QJsonValue(stageAvailabilityWire(*answer)) : QJsonValue());
  // Only an absent note becomes null; a present but empty one is sent as empty text.
  args.insert(QStringLiteral("p_note"), note ? QJsonValue(*note) : QJsonValue());
  co_await SupabaseService::client().rpc(QStringLiteral("fn_set_stage_availability"), args);
}

QCoro::Task<std::optional<LineupBoard>> SupabaseStageLineupApi::board(QString stageId, QString teamId) {
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_team_stage_lineup"), stageAndTeam(stageId, teamId));
  co_return LineupBoard::fromJson(answer);
}

QCoro::Task<QList<StartlistEntry>> SupabaseStageLineupApi::startlist(QString stageId) {
  QJsonObject args{{QStringLiteral("p_stage"), stageId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_stage_startlist"), args);
  QList<StartlistEntry> rows;
  // An answer that is not an array converts to an empty one, so it yields an empty start list
  // rather than an error.
  for (const QJsonValue& element : answer.toArray())
    if (std::optional<StartlistEntry> row = StartlistEntry::fromJson(element)) rows.append(*row);
  co_return rows;
}

QCoro::Task<> SupabaseStageLineupApi::setCondition(QString teamId, QString riderId, QString condition,
                                                   QString notes) {
  QJsonObject args{{QStringLiteral("p_team"), teamId},
                   {QStringLiteral("p_rider"), riderId},
                   {QStringLiteral("p_availability"), condition},
                   {QStringLiteral("p_notes"), notes}};
  co_await SupabaseService::client().rpc(QStringLiteral("fn_team_set_condition"), args);
}

// Entries are passed on as given, without checking their shape or number here.
QCoro::Task<LineupSummary> SupabaseStageLineupApi::save(QString stageId, QString teamId, QJsonArray entries,
                                                       bool override) {
  QJsonObject args = stageAndTeam(stageId, teamId);
  args.insert(QStringLiteral("p_riders"), entries);
  args.insert(QStringLiteral("p_override"), override);
  // The summary reader accepts any answer, so a result that is not an object comes back as a
  // default summary with state none; only an exception signals failure. The same holds for submit
  // and unsubmit.
  co_return LineupSummary::fromJson(co_await SupabaseService::client().rpc(QStringLiteral("fn_team_save_lineup"), args));
}

QCoro::Task<LineupSummary> SupabaseStageLineupApi::submit(QString stageId, QString teamId) {
  co_return LineupSummary::fromJson(co_await SupabaseService::client().rpc(QStringLiteral("fn_team_submit_lineup"),
                                                                           stageAndTeam(stageId, teamId)));
}

QCoro::Task<LineupSummary> SupabaseStageLineupApi::unsubmit(QString stageId, QString teamId) {
  co_return LineupSummary::fromJson(co_await SupabaseService::client().rpc(QStringLiteral("fn_team_unsubmit_lineup"),
                                                                           stageAndTeam(stageId, teamId)));
}

}  // namespace qor
