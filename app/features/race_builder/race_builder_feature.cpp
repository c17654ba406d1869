#include "app/core/feature/feature_registry.h"
#include "app/features/race_builder/views/race_builder_hub.h"

namespace qor {

// The league admins' race builder: its records, rules and service, which the
// admin console's builder and the season builder reach through
// race_builder_api.h, and the hub's page "/admin/race-builder".
void installRaceBuilderFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RaceBuilderHubScreen"), [](const ScreenRequest&) -> QWidget* { return new RaceBuilderHubPage; });
}

}  // namespace qor
