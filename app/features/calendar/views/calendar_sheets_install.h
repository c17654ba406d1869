#pragma once

namespace qor {

class FeatureRegistry;

// Installs the calendar's sheets (installCalendarSheets) and their per-user state.
void installCalendarSheetsArea(FeatureRegistry& registry);

}  // namespace qor
