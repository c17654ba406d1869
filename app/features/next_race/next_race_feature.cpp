#include "app/core/feature/feature_registry.h"
#include "app/features/next_race/screens/races_screen.h"

namespace qor {

// The "Stages" page at "/next-race", where the old "/races", "/stages" and
// "/tactics" lead; its "Race plan" tab is the tactics screen.
void installNextRaceFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RacesScreen"), [](const ScreenRequest&) -> QWidget* { return new RacesScreen; });
}

}  // namespace qor
