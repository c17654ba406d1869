/*
 * Hooks the assist page into the admin console as its "assist" part, with no subject picked yet,
 * and fills four entries of the shared flows record, through which a rider or a team opens assist,
 * erase or merge.
 */
#include "app/features/admin_console/assist/admin_assist_install.h"

#include "app/core/moderation/admin_console_flows.h"
#include "app/features/admin_console/assist/admin_assist_view.h"
#include "app/features/admin_console/assist/admin_rider_ops.h"
#include "app/features/admin_console/console/admin_console_parts.h"

namespace qor {

void installAdminAssistParts() {
  installAdminConsolePart(QStringLiteral("assist"), QStringLiteral("assist"),
                          [](const AdminPartContext&) -> QWidget* { return new AdminAssistView(); });
  // Starts from the installed flows, not an empty record: installAdminConsoleFeature has set
  // supportRole, resetTeamLook and dissolveTeam before this runs, and they have to stay.
  AdminConsoleFlows flows = AdminConsoleFlows::installed();
  flows.assistRider = [](QWidget* context, PickedRider rider) {
    return openAssistPage(context, std::move(rider), std::nullopt);
  };
  flows.assistTeam = [](QWidget* context, PickedTeam team) {
    return openAssistPage(context, std::nullopt, std::move(team));
  };
  flows.eraseRider = [](QWidget* context, QString name, QString riderId) {
    return eraseRiderFlow(context, std::move(name), std::move(riderId));
  };
  flows.mergeRider = [](QWidget* context, QString duplicateId, QString duplicateName) {
    return mergeRiderFlow(context, std::move(duplicateId), std::move(duplicateName));
  };
  AdminConsoleFlows::install(std::move(flows));
}

}  // namespace qor
