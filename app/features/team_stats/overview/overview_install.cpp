/*
 * Puts the team stats page in the registry under its screen name and takes the squad from the
 * request's "squad" text.
 */
#include "app/features/team_stats/overview/overview_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/team_stats/overview/overview_screen.h"

namespace qor {

void installTeamStatsOverview(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("TeamStatsScreen"), [](const ScreenRequest& request) {
    return new TeamStatsScreen(request.text(QStringLiteral("squad")));
  });
}

}  // namespace qor
