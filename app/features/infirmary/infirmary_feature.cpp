#include "app/core/feature/feature_registry.h"
#include "app/features/infirmary/screens/infirmary_screen.h"

namespace qor {

// The infirmary at "/my-team/infirmary", which the team hub opens.
void installInfirmaryFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("InfirmaryScreen"), [](const ScreenRequest&) { return new InfirmaryScreen(); });
}

}  // namespace qor
