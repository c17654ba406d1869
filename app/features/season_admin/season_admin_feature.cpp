#include "app/core/feature/feature_registry.h"
#include "app/features/season_admin/views/season_builder_screen.h"
#include "app/features/season_admin/views/season_management_tab.h"

namespace qor {

// Season management for league admins: the season admin service, the
// season records and their rules, the builder's operation table, the
// season management tab with its dialogs (the admin console's Seasons part,
// "/admin?tab=seasons") and the season builder's page above it
// ("/admin/seasons/build?id=&step=").
void installSeasonAdminFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("SeasonManagementScreen"),
                          [](const ScreenRequest&) { return new SeasonManagementTab; });
  registry.registerScreen(QStringLiteral("SeasonBuilderScreen"), [](const ScreenRequest& request) -> QWidget* {
    std::optional<QString> id = request.text(QStringLiteral("id"));
    if (id && id->isEmpty()) id.reset();
    const BuilderStep step =
        builderStepFromText(request.text(QStringLiteral("step")).value_or(QString())).value_or(BuilderStep::basics);
    return new SeasonBuilderScreen(id, step);
  });
}

}  // namespace qor
