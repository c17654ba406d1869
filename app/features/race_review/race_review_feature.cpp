#include "app/core/feature/feature_registry.h"
#include "app/features/race_review/screens/your_race_screen.h"

namespace qor {

// The race review: the stage review section and the last race card, which
// the stage page and the race desk place through race_review_api.h, and the
// rider's own race page of a stage ("/stage/:id/your-race"), whose link the
// last race card shows once the page is registered here.
void installRaceReviewFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("YourRaceScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new YourRaceScreen(request.text(QStringLiteral("id")).value_or(QString()));
  });
}

}  // namespace qor
