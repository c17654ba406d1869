#include "app/features/discord/screens/discord_link_install.h"

#include "app/core/feature/feature_registry.h"

namespace qor {

void installDiscordLinkArea(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
