#pragma once

#include "app/core/moments/qor_big_moment_request.h"

namespace qor {

struct LeagueJoinStatus;

// The big moment of a team that League staff took in: once per team and
// entry division, with the welcome hero of the team.
QorBigMomentRequest leagueEntryApprovedMoment(const LeagueJoinStatus& status);

}  // namespace qor
