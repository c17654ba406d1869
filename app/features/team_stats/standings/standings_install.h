#pragma once

namespace qor {

class FeatureRegistry;

// The standings pages: "/team-stats/standings" and its division table.
void installTeamStatsStandings(FeatureRegistry& registry);

}  // namespace qor
