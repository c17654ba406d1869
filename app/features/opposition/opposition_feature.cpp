#include "app/core/feature/feature_registry.h"
#include "app/features/opposition/screens/opposition_screen.h"

namespace qor {

// The rival report at "/opposition": one card for each team the user's team
// meets in its division.
void installOppositionFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("OppositionScreen"), [](const ScreenRequest&) -> QWidget* {
    return new OppositionScreen();
  });
}

}  // namespace qor
