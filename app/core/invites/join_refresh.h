#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>

namespace qor {

// After the rider joined or applied to a team: the league cache forgets the
// rider's team, and the team context loads afresh. The load is waited for at
// most `limit` (8 s); its failure or a longer wait is no failure of the join,
// which the backend has already taken.
QCoro::Task<> refreshTeamAfterJoining(std::chrono::milliseconds limit = std::chrono::seconds(8));

}  // namespace qor
