#include "app/core/feature/feature_registry.h"
#include "app/features/lineup_planner/screens/lineup_planner_screen.h"

namespace qor {

// The squad planner: the page at "/my-team/lineup-planner/:teamId".
void installLineupPlannerFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("LineupPlannerScreen"), [](const ScreenRequest& request) {
    return new LineupPlannerScreen(request.text(QStringLiteral("teamId")).value_or(QString()));
  });
}

}  // namespace qor
