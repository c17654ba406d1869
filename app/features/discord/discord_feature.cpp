#include "app/core/feature/feature_registry.h"
#include "app/features/discord/screens/discord_link_install.h"
#include "app/features/discord/views/discord_panels_install.h"

namespace qor {

// Discord: the link (service readers, link card, onboarding step, banner) and
// the presence views (team panel, stage card, conversation strip, roster
// badges, team prompt).
void installDiscordFeature(FeatureRegistry& registry) {
  installDiscordLinkArea(registry);
  installDiscordPanelsArea(registry);
}

}  // namespace qor
