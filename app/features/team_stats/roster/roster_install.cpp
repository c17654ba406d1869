/*
 * Plugs the roster limit widgets into two hooks: the note on the invite card and the squad view of
 * a ZRL round.
 */
#include "app/features/team_stats/roster/roster_install.h"

#include "app/core/zrl/zrl_round_seams.h"
#include "app/features/invites/invites_api.h"
#include "app/features/team_stats/roster/roster_limit.h"

namespace qor {

void installRosterLimitPieces() {
  InviteCard::setRosterLimitNote([](const QString& teamId) -> QWidget* { return new RosterLimitNote(teamId); });
  zrlRoundSquadView() = [](const ZrlRoundSquadArgs& args) -> ZrlRoundSquadView* {
    return new ZrlRoundSquadSection(args);
  };
}

}  // namespace qor
