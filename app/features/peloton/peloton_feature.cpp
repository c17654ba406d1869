#include "app/core/feature/feature_registry.h"
#include "app/features/peloton/screens/peloton_screen.h"
#include "app/features/peloton/services/team_staff_lookup.h"

namespace qor {

// The peloton directory: "/peloton" with the league's teams and riders, and
// the per-user end of the staff contacts it looked up.
void installPelotonFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("PelotonScreen"),
                          [](const ScreenRequest& request) { return PelotonScreen::fromRequest(request); });
  // Contacts looked up for one viewer must never reach the next.
  registry.addUserReset(QStringLiteral("peloton"), [] { TeamStaffLookup::instance().clear(); });
}

}  // namespace qor
