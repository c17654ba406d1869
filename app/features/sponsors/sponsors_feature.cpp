#include "app/core/feature/feature_registry.h"
#include "app/features/sponsors/screens/sponsor_dashboard_screen.h"

namespace qor {

// Sponsor deals: the sponsor page, which the shell's router shows at
// "/my-team/sponsors"; the service and the satisfaction rule are reached
// through sponsors_api.h.
void installSponsorsFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("SponsorDashboardScreen"),
                          [](const ScreenRequest&) { return new SponsorDashboardScreen(); });
}

}  // namespace qor
