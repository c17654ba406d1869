#include "app/core/feature/feature_registry.h"
#include "app/features/hall_of_fame/screens/hall_of_fame_screen.h"

namespace qor {

// The league's hall of fame at "/hall-of-fame".
void installHallOfFameFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("HallOfFameScreen"), [](const ScreenRequest&) { return new HallOfFameScreen; });
}

}  // namespace qor
