/*
 * Registers the name ClubScreen with a factory that ignores its request and builds a new screen.
 */
#include "app/features/team_stats/club/club_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/team_stats/club/club_screen.h"

namespace qor {

void installClubScreen(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("ClubScreen"), [](const ScreenRequest&) { return new ClubScreen; });
}

}  // namespace qor
