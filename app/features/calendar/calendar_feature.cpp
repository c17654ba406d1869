#include "app/core/feature/feature_registry.h"
#include "app/features/calendar/screens/calendar_screen_install.h"
#include "app/features/calendar/views/calendar_sheets_install.h"

namespace qor {

// The calendar: the "/calendar" page with its month, week and day grids, and
// the sheets every calendar item opens (event sheet, event form, sync sheet).
void installCalendarFeature(FeatureRegistry& registry) {
  installCalendarScreen(registry);
  installCalendarSheetsArea(registry);
}

}  // namespace qor
