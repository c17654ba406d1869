/*
 * Runs the points operations as remote procedure calls and turns each answer into a typed record.
 * The public methods build the arguments and pass them to a coroutine, which awaits `call` and
 * then applies its own rule for an unexpected shape. Summaries and step-up status fall back to
 * defaults, awards to an empty map, and eligibility and entry requests fail. A step-up request
 * also clears cached team data.
 */
#include "app/features/qualification/services/qualification_service.h"

#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"

#include <QJsonArray>

namespace qor {

namespace {

using Shared = Instance<QualificationService, SupabaseQualificationService>;

// Name and arguments are held by value in the coroutine, so they outlive the caller's temporaries
// while the call is pending.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

// All three parameters are plain texts, so swapped ids would compile unnoticed; the order is race,
// rider, team, as in the public methods.
QJsonObject raceArgs(const QString& raceId, const QString& riderId, const QString& teamId) {
  return {{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_race"), raceId}, {QStringLiteral("p_rider"), riderId}};
}

// `what` names the operation in the message, as in "eligibility: unexpected response shape".
QJsonObject requireObject(const QJsonValue& answer, const QString& what) {
  if (!answer.isObject())
    throw Error(QStringLiteral("StateError"), what + QStringLiteral(": unexpected response shape"));
  return answer.toObject();
}

// The coroutines take every text by value: literals stay out of their frames.
QCoro::Task<QualificationSummary> summaryCall(QString procedure, QJsonObject args) {
  const QJsonValue answer = co_await call(std::move(procedure), std::move(args));
  co_return QualificationSummary::fromAnswer(answer);
}

// A division object without a text id makes fromAnswer throw, and that failure reaches the caller
// like one of the call itself.
QCoro::Task<StepUpStatus> stepUpStatusCall(QString procedure, QJsonObject args) {
  const QJsonValue answer = co_await call(std::move(procedure), std::move(args));
  co_return StepUpStatus::fromAnswer(answer);
}

QCoro::Task<QJsonObject> stepUpCall(QString procedure, QJsonObject args) {
  const QJsonValue answer = co_await call(std::move(procedure), std::move(args));
  // The team may now sit in another division: what the cache holds of it is stale.
  LeagueCache::instance().invalidateMyTeam();
  co_return answer.isObject() ? answer.toObject() : QJsonObject();
}

// Works for any record with a static fromRow taking an object. The caller must name the type,
// since no parameter reveals it.
template <class Record>
QCoro::Task<Record> rowCall(QString procedure, QJsonObject args, QString what) {
  const QJsonValue answer = co_await call(std::move(procedure), std::move(args));
  co_return Record::fromRow(requireObject(answer, what));
}

QCoro::Task<QHash<QString, RaceAward>> awardsCall(QString procedure, QJsonObject args, QString resultKey) {
  const QJsonValue answer = co_await call(std::move(procedure), std::move(args));
  QHash<QString, RaceAward> awards;
  // No list means no awards, so the caller gets an empty map instead of a failure.
  if (!answer.isArray()) co_return awards;
  for (const QJsonValue& v : answer.toArray()) {
    // Elements that are not objects are skipped, but an object lacking a text "result_id" or
    // "team_id" makes fromMap throw and the whole read fail.
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    RaceAward award = RaceAward::fromMap(row);
    // fromMap has already proved that "result_id" is a text, so with that key toString returns the
    // real id and not an empty fallback.
    awards.insert(row.value(resultKey).toString(), std::move(award));
  }
  co_return awards;
}

}  // namespace

QualificationService& QualificationService::instance() {
  return Shared::get();
}

void QualificationService::setInstanceForTesting(QualificationService* service) {
  Shared::setForTesting(service);
}

QCoro::Task<QualificationSummary> SupabaseQualificationService::teamSummary(QString teamId) {
  return summaryCall(QStringLiteral("fn_team_qualification"), {{QStringLiteral("p_team"), teamId}});
}

QCoro::Task<StepUpStatus> SupabaseQualificationService::stepUpStatus(QString teamId) {
  return stepUpStatusCall(QStringLiteral("fn_division_step_up_status"), {{QStringLiteral("p_team"), teamId}});
}

QCoro::Task<QJsonObject> SupabaseQualificationService::requestStepUp(QString seasonId, QString teamId) {
  // The season comes first in the signature but the ids are matched by name here, so their order
  // in the object does not matter.
  return stepUpCall(QStringLiteral("fn_request_division_step_up"),
                    {{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_season"), seasonId}});
}

QCoro::Task<RaceEligibility> SupabaseQualificationService::eligibility(QString raceId, QString riderId,
                                                                       QString teamId) {
  return rowCall<RaceEligibility>(QStringLiteral("fn_race_entry_eligibility"), raceArgs(raceId, riderId, teamId),
                                  QStringLiteral("eligibility"));
}

QCoro::Task<RequestResult> SupabaseQualificationService::requestEntry(QString raceId, QString riderId, QString teamId) {
  return rowCall<RequestResult>(QStringLiteral("fn_request_above_tier_entry"), raceArgs(raceId, riderId, teamId),
                                QStringLiteral("requestEntry"));
}

QCoro::Task<QHash<QString, RaceAward>> SupabaseQualificationService::raceAwards(QString raceId) {
  // This key must stay the field that RaceAward::fromMap checks; under another one, rows could end
  // up together under an empty id.
  return awardsCall(QStringLiteral("fn_race_qualification"), {{QStringLiteral("p_race"), raceId}},
                    QStringLiteral("result_id"));
}

}  // namespace qor
