#include "app/core/feature/feature_registry.h"
#include "app/features/admin/admin_support_install.h"
#include "app/features/admin/league_requests/admin_league_requests_screen.h"

namespace qor {

// People, team and support administration for league admins: the admin data
// service, the league role rules, the user and team sheets with their
// dialogs, the change-division sheet, the Discord server card, the review of
// League entry requests ("/admin/league-requests", whose page also holds the
// finder that opens the user and team sheets), the Zwift ID checks and the
// support tickets.
void installAdminFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("AdminLeagueRequestsScreen"),
                          [](const ScreenRequest&) { return new AdminLeagueRequestsScreen; });
  installAdminSupport(registry);
}

}  // namespace qor
