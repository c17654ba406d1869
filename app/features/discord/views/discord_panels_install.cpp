#include "app/features/discord/views/discord_panels_install.h"

#include "app/core/feature/feature_registry.h"

namespace qor {

void installDiscordPanelsArea(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
