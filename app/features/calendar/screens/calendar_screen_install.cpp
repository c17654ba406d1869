#include "app/features/calendar/screens/calendar_screen_install.h"

#include "app/core/feature/feature_registry.h"

namespace qor {

void installCalendarScreen(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
