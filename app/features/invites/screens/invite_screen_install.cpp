#include "app/features/invites/screens/invite_screen_install.h"

#include "app/core/feature/feature_registry.h"

namespace qor {

void installInviteScreenArea(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
