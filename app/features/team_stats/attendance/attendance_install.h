#pragma once

namespace qor {

class FeatureRegistry;

// Registers "AttendanceScreen" (route "/team-stats/attendance?squad=<id>").
void installAttendanceScreen(FeatureRegistry& registry);

}  // namespace qor
