#include "app/core/feature/feature_registry.h"
#include "app/features/data_hub/screens/data_hub_screen.h"

namespace qor {

// "/data-hub": the league's numbers for the signed-in user on one page.
void installDataHubFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("DataHubScreen"), [](const ScreenRequest&) { return new DataHubScreen(); });
}

}  // namespace qor
