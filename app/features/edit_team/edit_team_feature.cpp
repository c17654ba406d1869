#include "app/core/feature/feature_registry.h"
#include "app/features/edit_team/screens/edit_team_screen.h"

namespace qor {

// The owner's edit-team page at "/my-team/edit": the team's record, its own
// trophies and banner, and the links to sponsors and the team look.
void installEditTeamFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("EditTeamScreen"), [](const ScreenRequest&) { return new EditTeamScreen(); });
}

}  // namespace qor
