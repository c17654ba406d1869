/*
 * Decides which teams' race desk a user may open, which of them is shown and whether missing
 * rights are a failed load. The decisions are plain functions of the team context and the lists
 * passed in, so they keep no state between calls. Two coroutines do the reading, one for the
 * context and one for a team's name, and both log a failure instead of passing it on to the
 * caller.
 */
#include "app/features/race_desk/services/race_desk_access.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context.h"
#include "app/core/team/team_context_service.h"
#include "app/features/coach/coach_api.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

QStringList raceDeskTeams(const TeamContext* context) {
  static const QStringList keys{QStringLiteral("lineup.edit"), QStringLiteral("zrl.lineup")};
  return teamsWithCapabilities(context, keys);
}

bool raceDeskLeagueRights(const TeamContext* context, const QString& teamId) {
  // Unknown capabilities count as granted here, whereas a loaded set without this team counts as
  // refused.
  if (!context || !context->capabilitiesLoaded || context->viewAsTeamId) return true;
  return context->capabilitiesByTeam.value(teamId).contains(QStringLiteral("lineup.edit"));
}

bool deskPermissionsFailed(const TeamContext* context, const QStringList& teams, bool signedIn) {
  return signedIn && teams.isEmpty() && (!context || !context->capabilitiesLoaded);
}

std::optional<QString> deskChosenTeam(const QStringList& teams, const std::optional<QString>& picked) {
  // A pick that has left the list is dropped: with teams a and b and a pick of c, the desk shows
  // a.
  if (picked && teams.contains(*picked)) return picked;
  if (teams.isEmpty()) return std::nullopt;
  return teams.first();
}

bool deskNamesWanted(const QStringList& teams, const QStringList& named) {
  // The joined lists are compared in order, so "a,b" against "b,a" asks for the names again.
  return teams.size() >= 2 && teams.join(u',') != named.join(u',');
}

QCoro::Task<> retryDeskPermissions() {
  try {
    co_await TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true});
  } catch (...) {
    log(u"RaceDesk", u"team context reload failed: " + errorText(std::current_exception()));
  }
}

// The id is taken by value so that it lives in the coroutine while the request is pending; a
// reference could outlast the caller's string.
QCoro::Task<std::optional<QString>> readDeskTeamName(QString teamId) {
  std::optional<QString> name;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("teams"))
                            .select(QStringLiteral("name"))
                            .eq(QStringLiteral("id"), teamId)
                            .execute();
    const QJsonArray rows = result.rows();
    if (rows.size() == 1 && rows.first().toObject().value(u"name").isString())
      name = rows.first().toObject().value(u"name").toString();
  } catch (...) {
    log(u"RaceDesk", u"could not read the team name: " + errorText(std::current_exception()));
  }
  co_return name;
}

}  // namespace qor
