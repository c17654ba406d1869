/*
 * Answers permission questions from an optional context, treating an absent one as granting
 * nothing, and turns a failed load into an absent context.
 */
#include "app/core/team/team_context_queries.h"

#include "app/core/team/team_capabilities.h"
#include "app/core/team/team_context_service.h"

namespace qor {

bool teamCan(const std::optional<TeamContext>& context, const std::optional<QString>& teamId, const QString& key,
             const TeamCanOptions& options) {
  if (!teamId) return false;
  // Ownership is tested before the context, so an owner gets true even while no context is loaded.
  if (options.ownedTeamId && *options.ownedTeamId == *teamId) return true;
  if (!context) return false;
  return context->capabilitiesFor(teamId).contains(key);
}

std::optional<QString> squadPlanTeamId(const std::optional<TeamContext>& context) {
  if (!context) return std::nullopt;
  if (context->capabilities().contains(Capability::squadPlan)) return context->ownTeamId();
  for (const QString& team : context->capabilitiesByTeam.teamIds())
    if (context->capabilitiesByTeam.value(team).contains(Capability::squadPlan)) return team;
  return std::nullopt;
}

QCoro::Task<std::optional<TeamContext>> myTeamContext() {
  try {
    // The await has to sit inside the try: a failed task throws where it is awaited, so returning
    // it unawaited would pass the error on to the caller.
    co_return co_await TeamContextService::instance().load();
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace qor
