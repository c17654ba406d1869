#include "app/features/invites/views/team_invite_card_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/invites/views/team_invite_card.h"

namespace qor {

void installTeamInviteCardArea(FeatureRegistry& registry) {
  // Which teams' invite cards were opened is the user's own: the next user starts closed.
  registry.addUserReset(QStringLiteral("invite cards"), [] { InviteCard::forgetOpenedTeams(); });
}

}  // namespace qor
