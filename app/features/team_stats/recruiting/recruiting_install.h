#pragma once

namespace qor {

class FeatureRegistry;

// Registers "RecruitingScreen" (route "/team-stats/recruiting?squad=<id>").
void installRecruitingScreen(FeatureRegistry& registry);

}  // namespace qor
