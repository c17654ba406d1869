#include "app/core/feature/feature_registry.h"
#include "app/features/team_site/screens/team_site_screen.h"

namespace qor {

// The team's showcase at "/team-site": its trophy cabinet and its media
// gallery, for the team the app works for.
void installTeamSiteFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("TeamSiteScreen"), [](const ScreenRequest&) { return new TeamSiteScreen(); });
}

}  // namespace qor
