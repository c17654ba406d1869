/*
 * Picks the next race from a team's season board in one pass and collects the riders due to start
 * it; the async reader fetches the board first and applies the same choice at the current time.
 */
#include "app/features/peloton/services/team_next_starters.h"

#include "app/core/zrl/zrl_season_api.h"
#include "app/core/zrl/zrl_season_board.h"
#include "lib/base/clock.h"

namespace qor {

std::optional<TeamNextStarters> teamNextStarters(const ZrlSeasonBoard& board, const QDateTime& now) {
  const ZrlSeasonRace* next = nullptr;
  for (const ZrlSeasonRace& race : board.races) {
    if (!race.published || !(race.startsAt > now)) continue;
    // Strictly earlier, so of two races starting together the one listed first stays.
    if (!next || race.startsAt < next->startsAt) next = &race;
  }
  if (!next) return std::nullopt;
  TeamNextStarters out;
  out.round = int(next->round);
  for (const ZrlSeasonMember& member : next->members)
    if (member.answer.inLineup && !member.answer.isReserve) out.riderIds.insert(member.riderId);
  return out;
}

QCoro::Task<std::optional<TeamNextStarters>> readTeamNextStarters(QString teamId) {
  const ZrlSeasonBoard board = co_await ZrlSeasonApi::instance().seasonBoard(teamId);
  co_return teamNextStarters(board, clock().nowDateTime());
}

}  // namespace qor
