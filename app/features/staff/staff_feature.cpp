#include "app/core/feature/feature_registry.h"
#include "app/features/staff/screens/staff_screen.h"

namespace qor {

// The staff page at "/staff": the team's owner and officers, and the roles
// editor for those who may assign.
void installStaffFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("StaffScreen"), [](const ScreenRequest&) { return new StaffScreen(); });
}

}  // namespace qor
