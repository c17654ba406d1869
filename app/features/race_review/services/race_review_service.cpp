/*
 * Turns the race review's three calls into requests to two database functions and their answers
 * into the app's types. Reading has a function of its own; saving and mailing share one, told
 * apart by the extra arguments that mailing adds. Nothing is caught here, so a failed request
 * throws to whoever awaits the call.
 */
#include "app/features/race_review/services/race_review_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/instance.h"

#include <QJsonObject>

namespace qor {

namespace {

// Keeps the argument in the request as an explicit JSON null instead of leaving its key out.
QJsonValue orNull(const std::optional<QString>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The four arguments common to both writes, built in one place so that saving and mailing describe
// a debrief alike. A missing verdict becomes an empty text here, unlike the missing ids of
// `review`, which become null.
QJsonObject debriefArgs(const QString& note, const std::optional<QString>& met, const QString& stageId,
                        const QString& teamId) {
  return QJsonObject{{QStringLiteral("p_stage"), stageId},
                     {QStringLiteral("p_team"), teamId},
                     {QStringLiteral("p_note"), note},
                     {QStringLiteral("p_objective_met"), met.value_or(QString())}};
}

}  // namespace

RaceReviewApi::~RaceReviewApi() = default;

RaceReviewApi& RaceReviewApi::instance() {
  return Instance<RaceReviewApi, SupabaseRaceReviewApi>::get();
}

void RaceReviewApi::setInstanceForTesting(RaceReviewApi* api) {
  Instance<RaceReviewApi, SupabaseRaceReviewApi>::setForTesting(api);
}

QCoro::Task<std::optional<RaceReview>> SupabaseRaceReviewApi::review(std::optional<QString> stageId,
                                                                     std::optional<QString> teamId) {
  const QJsonObject args{{QStringLiteral("p_team"), orNull(teamId)}, {QStringLiteral("p_stage"), orNull(stageId)}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_team_race_review"), args);
  co_return RaceReview::fromResponse(answer);
}

QCoro::Task<Debrief> SupabaseRaceReviewApi::saveDebrief(QString note, std::optional<QString> objectiveMet,
                                                        QString stageId, QString teamId) {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_save_stage_debrief"),
                                                                  debriefArgs(note, objectiveMet, stageId, teamId));
  // An answer that does not parse gives an empty Debrief, not an error: the request itself went
  // through, and a failed one has already thrown.
  co_return Debrief::fromJson(answer).value_or(Debrief{});
}

QCoro::Task<QVariantMap> SupabaseRaceReviewApi::sendDebriefMail(QString note, std::optional<QString> objectiveMet,
                                                                QJsonArray riderNotes, QString stageId,
                                                                QString teamId) {
  QJsonObject args = debriefArgs(note, objectiveMet, stageId, teamId);
  args.insert(QStringLiteral("p_rider_notes"), riderNotes);
  args.insert(QStringLiteral("p_send"), true);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_save_stage_debrief"), args);
  // An answer that is not a JSON object gives an empty map.
  co_return answer.isObject() ? answer.toObject().toVariantMap() : QVariantMap();
}

}  // namespace qor
