#pragma once

namespace qor {

class FeatureRegistry;

// The Discord service's readers, the link card, the onboarding step and the home banner.
void installDiscordLinkArea(FeatureRegistry& registry);

}  // namespace qor
