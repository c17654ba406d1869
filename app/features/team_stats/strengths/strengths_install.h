#pragma once

namespace qor {

class FeatureRegistry;

// Registers "StrengthsScreen" (route "/team-stats/strengths?squad=<id>").
void installStrengthsScreen(FeatureRegistry& registry);

}  // namespace qor
