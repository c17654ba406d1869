#pragma once

#include "app/core/team/team_context.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The team for which the signed-in user may send this rider a sign-on
// request: the user's own team, when it is outside the League (its status
// known), the rider is neither the user nor on that team, and the user
// holds "roster.invite" for it (or the capabilities are not known). None
// without a context, while an admin views as another team, or otherwise.
std::optional<QString> signOnTeamFor(const std::optional<TeamContext>& context,
                                     const std::optional<QString>& teamLeagueStatus, const QString& riderId,
                                     const std::optional<QString>& riderTeamId);

// A team's name ("your team" when it has none) and league status.
struct SignOnTeam {
  QString name;
  std::optional<QString> leagueStatus;
};
// Reads the team row ("teams": name, league_status); none when there is no
// such team. A status found is remembered by LeagueStatusCache. Fails as the
// read fails.
QCoro::Task<std::optional<SignOnTeam>> lookupTeam(QString teamId);

}  // namespace qor
