#include "app/core/feature/feature_registry.h"
#include "app/features/race/screens/race_detail_screen.h"

namespace qor {

// Weekday open races: their rules and service, which the races overview and
// the race builder reach through race_api.h, and the race page ("/race/:id").
void installRaceFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RaceDetailScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new RaceDetailScreen(request.text(QStringLiteral("id")).value_or(QString()));
  });
}

}  // namespace qor
