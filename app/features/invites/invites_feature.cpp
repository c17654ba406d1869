#include "app/core/feature/feature_registry.h"
#include "app/features/invites/screens/invite_screen_install.h"
#include "app/features/invites/views/team_invite_card_install.h"

namespace qor {

// Team invites: the "/invite/:code" page, sign-on requests and invite asks on
// the rider's side, and the team's invite card on the roster tab.
void installInvitesFeature(FeatureRegistry& registry) {
  installInviteScreenArea(registry);
  installTeamInviteCardArea(registry);
}

}  // namespace qor
