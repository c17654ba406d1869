#include "app/core/feature/feature_registry.h"
#include "app/features/season_admin/views/season_management_tab.h"

namespace qor {

// Season management for league admins: the season admin service, the
// season records and their rules, the builder's operation table, and the
// season management tab with its dialogs, which has a page of its own until
// the admin console holds it.
void installSeasonAdminFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("SeasonManagementScreen"),
                          [](const ScreenRequest&) { return new SeasonManagementTab; });
}

}  // namespace qor
