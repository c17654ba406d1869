#include "app/core/feature/feature_registry.h"
#include "app/features/season_overview/screens/season_overview_screen.h"

namespace qor {

// "/season": where the league season stands, for every user.
void installSeasonOverviewFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("SeasonOverviewScreen"),
                          [](const ScreenRequest&) { return new SeasonOverviewScreen(); });
}

}  // namespace qor
