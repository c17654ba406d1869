#include "app/features/calendar/views/calendar_sheets_install.h"

#include "app/core/feature/feature_registry.h"

namespace qor {

void installCalendarSheetsArea(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
