#include "app/core/feature/feature_registry.h"
#include "app/features/roster/services/roster_management_api.h"
#include "app/features/roster/views/roster_staff_panel_view.h"

namespace qor {

// The team hub's roster: the roster management calls, the rider menu's
// actions, the staff panel the contract page shows, and the roster tab the
// My Team screen hosts.
void installRosterFeature(FeatureRegistry& registry) {
  (void)registry;
  RosterStaffPanel::install([](const RosterStaffPanel::Args& args) -> QWidget* {
    return new RosterStaffPanelView(args, RosterManagementApi::instance());
  });
}

}  // namespace qor
