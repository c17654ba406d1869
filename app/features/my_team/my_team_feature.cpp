#include "app/core/feature/feature_registry.h"
#include "app/features/my_team/screens/my_team_screen.h"

namespace qor {

// The team hub: the My Team screen at "/my-team" with its Today and roster
// tabs (the roster comes from roster_api.h).
void installMyTeamFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("MyTeamScreen"), [](const ScreenRequest&) { return new MyTeamScreen(); });
}

}  // namespace qor
