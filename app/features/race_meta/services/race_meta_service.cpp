/*
 * Reads and writes a team's objective for a race through the shared Supabase client. Reading
 * selects from the table directly, while both writes call a backend function. Each operation is a
 * coroutine that logs its failure and rethrows it, so the awaiting caller still has to handle the
 * error. Callers get the service from instance(), which a test can point at its own
 * implementation.
 */
#include "app/features/race_meta/services/race_meta_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonObject>

namespace qor {

namespace {

void logFailure(const char* operation, const std::exception_ptr& error) {
  qor::log(u"SupabaseRaceMetaService", QString::fromLatin1(operation) + QStringLiteral(" failed: ") + errorText(error));
}

// Keeps "p_target" in the arguments as an explicit JSON null when no target is given, instead of
// dropping the key.
QJsonValue orNull(const std::optional<QString>& text) {
  return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

}  // namespace

RaceMetaService& RaceMetaService::instance() {
  // Must name the same Instance type as setInstanceForTesting, or a replacement set there would
  // not be seen here.
  return Instance<RaceMetaService, SupabaseRaceMetaService>::get();
}

void RaceMetaService::setInstanceForTesting(RaceMetaService* service) {
  Instance<RaceMetaService, SupabaseRaceMetaService>::setForTesting(service);
}

// Takes the race first, while both setters take the team first. All are QString, so swapped
// arguments still compile.
QCoro::Task<std::optional<RaceObjective>> SupabaseRaceMetaService::objectiveFor(QString raceId, QString teamId) {
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("team_race_objectives"))
                            .select()
                            .eq(QStringLiteral("team_id"), teamId)
                            .eq(QStringLiteral("race_id"), raceId)
                            .maybeSingle();
    // No row means no objective and is no error. A malformed row throws in fromJson, still inside
    // the try, so it is logged and not mistaken for "none".
    if (!result.data.isObject()) co_return std::nullopt;
    co_return RaceObjective::fromJson(result.data.toObject());
  } catch (...) {
    logFailure("objectiveFor", std::current_exception());
    throw;
  }
}

QCoro::Task<> SupabaseRaceMetaService::setObjective(QString teamId, QString raceId, QString objective,
                                                     std::optional<QString> target) {
  try {
    QJsonObject args;
    args.insert(QStringLiteral("p_team"), teamId);
    args.insert(QStringLiteral("p_race"), raceId);
    args.insert(QStringLiteral("p_objective"), objective);
    args.insert(QStringLiteral("p_target"), orNull(target));
    co_await SupabaseService::client().rpc(QStringLiteral("fn_set_race_objective"), args);
  } catch (...) {
    logFailure("setObjective", std::current_exception());
    throw;
  }
}

// The reason is passed on as it comes; ObjectiveDialog is what refuses a blank one.
QCoro::Task<> SupabaseRaceMetaService::setObjectiveAsAdmin(QString teamId, QString raceId, QString objective,
                                                            std::optional<QString> target, QString reason) {
  try {
    QJsonObject args;
    args.insert(QStringLiteral("p_team"), teamId);
    args.insert(QStringLiteral("p_race"), raceId);
    args.insert(QStringLiteral("p_objective"), objective);
    args.insert(QStringLiteral("p_target"), orNull(target));
    args.insert(QStringLiteral("p_reason"), reason);
    co_await SupabaseService::client().rpc(QStringLiteral("fn_admin_set_race_objective"), args);
  } catch (...) {
    logFailure("setObjectiveAsAdmin", std::current_exception());
    throw;
  }
}

}  // namespace qor
