#include "app/core/feature/feature_registry.h"
#include "app/features/team_vision/screens/team_vision_screen.h"

namespace qor {

// The team vision page at "/team-vision": the team's charter in five
// sections, written by holders of "plan.edit".
void installTeamVisionFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("TeamVisionScreen"), [](const ScreenRequest&) { return new TeamVisionScreen(); });
}

}  // namespace qor
