#include "app/features/invites/views/team_invite_card_install.h"

#include "app/core/feature/feature_registry.h"

namespace qor {

void installTeamInviteCardArea(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
