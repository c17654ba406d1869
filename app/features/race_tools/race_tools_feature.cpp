#include "app/core/feature/feature_registry.h"
#include "app/features/race_tools/screens/race_tools_screen.h"

namespace qor {

// The race tools hub at "/race-tools": the race-day tools in one list.
void installRaceToolsFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RaceToolsScreen"), [](const ScreenRequest&) -> QWidget* {
    return new RaceToolsScreen;
  });
}

}  // namespace qor
