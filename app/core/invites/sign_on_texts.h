#pragma once

#include <QString>

#include <optional>

namespace qor {

// How a sign-on request names its sender's team role ("the team's
// vice-captain"); none for a role it does not know, or none at all.
std::optional<QString> signOnRoleLabel(const std::optional<QString>& role);

// Whether a team's league status says it races the League ("league" or
// "leaving"): joining it means applying.
bool inviteTeamRacesLeague(const std::optional<QString>& leagueStatus);

}  // namespace qor
