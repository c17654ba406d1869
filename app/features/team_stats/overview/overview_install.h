#pragma once

namespace qor {

class FeatureRegistry;

// Registers "TeamStatsScreen" (route "/team-stats?squad=<id>").
void installTeamStatsOverview(FeatureRegistry& registry);

}  // namespace qor
