/*
 * Decides whether a sign-on request may go to a rider, as a chain of refusals that yields the
 * user's team when none applies, and reads a team's name and league status from the backend.
 */
#include "app/core/invites/sign_on_rules.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/invites/sign_on_texts.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/utils/strict_fields.h"

namespace qor {

std::optional<QString> signOnTeamFor(const std::optional<TeamContext>& context,
                                     const std::optional<QString>& teamLeagueStatus, const QString& riderId,
                                     const std::optional<QString>& riderTeamId) {
  if (!context || context->isAdminViewing()) return std::nullopt;
  const std::optional<QString> team = context->teamId;
  if (!team) return std::nullopt;
  // An unknown status is refused explicitly, because inviteTeamRacesLeague answers false for it
  // and the team would otherwise pass as one outside the League.
  if (!teamLeagueStatus || inviteTeamRacesLeague(teamLeagueStatus)) return std::nullopt;
  if (riderId == context->riderId) return std::nullopt;
  // team is known to be set here, so a rider without a team never compares equal and passes.
  if (riderTeamId == team) return std::nullopt;
  if (context->capabilitiesLoaded && !context->capabilitiesFor(team).contains(QStringLiteral("roster.invite")))
    return std::nullopt;
  return team;
}

QCoro::Task<std::optional<SignOnTeam>> lookupTeam(QString teamId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("teams"))
                          .select(QStringLiteral("name, league_status"))
                          .eq(QStringLiteral("id"), teamId)
                          .maybeSingle();
  if (!result.data.isObject()) co_return std::nullopt;
  const QJsonObject row = result.data.toObject();
  SignOnTeam team;
  const QString name = strict::text(row, QStringLiteral("name"), QString());
  team.name = name.isEmpty() ? QStringLiteral("your team") : name;
  team.leagueStatus = strict::optText(row, QStringLiteral("league_status"));
  // Guarded so that a row without a status leaves the cache as it was.
  if (team.leagueStatus) LeagueStatusCache::instance().remember(teamId, team.leagueStatus);
  co_return team;
}

}  // namespace qor
