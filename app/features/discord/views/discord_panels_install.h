#pragma once

namespace qor {

class FeatureRegistry;

// The Discord panels, conversation strip, roster badges and the team prompt.
void installDiscordPanelsArea(FeatureRegistry& registry);

}  // namespace qor
