/*
 * Registers the join screen and the team gate by name; both builders ignore the request.
 */
#include "app/core/feature/feature_registry.h"
#include "app/features/league_entry/screens/join_league_screen.h"
#include "app/features/league_entry/screens/league_team_gate.h"

namespace qor {

void installLeagueEntryFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("JoinLeagueScreen"),
                          [](const ScreenRequest&) { return new JoinLeagueScreen(SupabaseLeagueEntryService{}); });
  // The gate receives the page as a builder, so a blocked page is never constructed just to be
  // hidden.
  registry.registerGate(QStringLiteral("LeagueTeamGate"), [](const ScreenRequest&, ScreenRegistry::ChildBuilder child) {
    return new LeagueTeamGate(std::move(child));
  });
}

}  // namespace qor
