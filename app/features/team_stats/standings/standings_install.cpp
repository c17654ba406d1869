/*
 * Registers a factory for each of the two standings screens, both of which take their starting
 * squad from the request's "squad" text.
 */
#include "app/features/team_stats/standings/standings_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/team_stats/standings/division_table_screen.h"
#include "app/features/team_stats/standings/standings_history_screen.h"

namespace qor {

void installTeamStatsStandings(FeatureRegistry& registry) {
  // No screen is built here; one is made when the factory is run with a request.
  registry.registerScreen(QStringLiteral("StandingsHistoryScreen"), [](const ScreenRequest& request) {
    return new StandingsHistoryScreen(request.text(QStringLiteral("squad")));
  });
  registry.registerScreen(QStringLiteral("DivisionTableScreen"), [](const ScreenRequest& request) {
    return new DivisionTableScreen(request.text(QStringLiteral("squad")));
  });
}

}  // namespace qor
