#include "app/core/feature/feature_registry.h"
#include "app/core/team_look/team_identity_editor.h"
#include "app/features/team_look/screens/team_look_screen.h"
#include "app/features/team_look/team_look_api.h"
#include "app/features/team_look/widgets/identity_editor/team_identity_editor_view.h"

namespace qor {

// The team look area: the team look page ("/my-team/look/:teamId") with the
// away kit and the kit history, and the team identity editor, which the
// founding wizard embeds as well (through the editor seam of the core).
void installTeamLookFeature(FeatureRegistry& registry) {
  TeamIdentityEditor::install(makeTeamIdentityEditorView);
  registry.registerScreen(QStringLiteral("TeamLookScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new TeamLookScreen(request.text(QStringLiteral("teamId")).value_or(QString()),
                              request.value<TeamLookPreview>(QStringLiteral("preview")));
  });
}

}  // namespace qor
