/*
 * Adds the attendance screen to the registry under its name, with a factory that takes the squad
 * id from the request.
 */
#include "app/features/team_stats/attendance/attendance_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/team_stats/attendance/attendance_screen.h"

namespace qor {

void installAttendanceScreen(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("AttendanceScreen"), [](const ScreenRequest& request) {
    return new AttendanceScreen(request.text(QStringLiteral("squad")));
  });
}

}  // namespace qor
