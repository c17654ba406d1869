#include "app/core/feature/feature_registry.h"
#include "app/features/race_day/screens/race_day_screen.h"

namespace qor {

// Race day: the page of one race around its start, reached through
// raceDayRoute() from the homes, the stage page and the ZRL screens.
void installRaceDayFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RaceDayScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new RaceDayScreen(request.value<RaceDayKind>(QStringLiteral("kind")).value_or(RaceDayKind::stage),
                             request.text(QStringLiteral("id")).value_or(QString()));
  });
}

}  // namespace qor
