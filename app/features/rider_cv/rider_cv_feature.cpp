#include "app/core/feature/feature_registry.h"
#include "app/features/rider_cv/screens/rider_cv_screen.h"

namespace qor {

// The rider CV: the page any signed-in user opens for any rider at
// "/rider/:id/cv"; the CV links of other areas show once it is registered.
void installRiderCvFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RiderCvScreen"), [](const ScreenRequest& request) {
    return new RiderCvScreen(request.text(QStringLiteral("id")).value_or(QString()));
  });
}

}  // namespace qor
