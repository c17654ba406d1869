/*
 * Carries the team views' backend calls and decides which failures mean a refusal. Each call packs
 * its arguments into a JSON object, awaits one remote procedure and hands the answer to the
 * model's fromJson. Exceptions pass through to the awaiting view, which can sort them with
 * isTeamViewRefused.
 */
#include "app/features/team_views/services/team_views_api.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"

#include <QJsonObject>

namespace qor {

namespace {

// Returns a reference to the one stored pointer, so the getter and the test setter work on the
// same slot.
TeamViewsApi*& installed() {
  static TeamViewsApi* api = nullptr;
  return api;
}

}  // namespace

TeamViewsApi& TeamViewsApi::instance() {
  static SupabaseTeamViewsApi shared;
  // Looked up on each call, so a replaced instance takes effect from the next call to instance();
  // references handed out earlier still lead to the old one.
  TeamViewsApi* api = installed();
  return api ? *api : shared;
}

void TeamViewsApi::setInstanceForTesting(TeamViewsApi* api) { installed() = api; }

// The parameters are taken by value because the coroutine frame must own them while the call is
// suspended.
QCoro::Task<std::optional<TeamNumbers>> SupabaseTeamViewsApi::numbers(QString teamId,
                                                                      std::optional<QString> seasonId) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId},
                         {QStringLiteral("p_season"), seasonId ? QJsonValue(*seasonId) : QJsonValue(QJsonValue::Null)}};
  co_return TeamNumbers::fromJson(co_await SupabaseService::client().rpc(QStringLiteral("fn_team_numbers"), args));
}

QCoro::Task<std::optional<TrainingBoard>> SupabaseTeamViewsApi::trainingBoard(QString teamId) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId}};
  co_return TrainingBoard::fromJson(
      co_await SupabaseService::client().rpc(QStringLiteral("fn_team_training_board"), args));
}

QCoro::Task<std::optional<TeamTactics>> SupabaseTeamViewsApi::tactics(QString teamId) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId}};
  co_return TeamTactics::fromJson(co_await SupabaseService::client().rpc(QStringLiteral("fn_team_tactics"), args));
}

QCoro::Task<std::optional<TeamTactics>> SupabaseTeamViewsApi::saveTactics(QString teamId,
                                                                          std::optional<QString> baseUpdatedAt,
                                                                          RacePlan defaults, RiderRoles roles) {
  // Without a base the body carries a null "base_updated_at", as saveJson writes it.
  const QJsonObject args{{QStringLiteral("p_team"), teamId},
                         {QStringLiteral("p_tactics"), TeamTactics::saveJson(baseUpdatedAt, defaults, roles)}};
  co_return TeamTactics::fromJson(
      co_await SupabaseService::client().rpc(QStringLiteral("fn_team_save_tactics"), args));
}

bool isTeamViewRefused(const std::exception& error) {
  // The pointer form of dynamic_cast gives null for other exception types, which then count as not
  // refused.
  const auto* rest = dynamic_cast<const backend::RestError*>(&error);
  return rest && (rest->code() == u"42501" || rest->code() == u"P0002");
}

bool isTeamViewRefused(const std::exception_ptr& error) {
  // Leads to the overload above, so both forms follow one rule.
  return withException(
      error, [](const std::exception& e) { return isTeamViewRefused(e); }, false);
}

}  // namespace qor
