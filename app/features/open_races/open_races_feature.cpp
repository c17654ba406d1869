#include "app/core/feature/feature_registry.h"
#include "app/features/open_races/screens/race_detail_screen.h"

namespace qor {

// Weekday open races: their rules and service, which the races overview and
// the race builder reach through open_races_api.h, and the race page ("/race/:id").
void installOpenRacesFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RaceDetailScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new RaceDetailScreen(request.text(QStringLiteral("id")).value_or(QString()));
  });
}

}  // namespace qor
