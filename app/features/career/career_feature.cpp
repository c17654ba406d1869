#include "app/core/feature/feature_registry.h"
#include "app/features/career/screens/career_screen.h"

namespace qor {

// The signed-in rider's career page at "/career".
void installCareerFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("CareerScreen"), [](const ScreenRequest&) { return new CareerScreen; });
}

}  // namespace qor
