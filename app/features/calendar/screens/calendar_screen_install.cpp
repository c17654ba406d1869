/*
 * Registers a factory that turns a route's date and event parameters into a new CalendarScreen.
 */
#include "app/features/calendar/screens/calendar_screen_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/calendar/screens/calendar_screen.h"

namespace qor {

void installCalendarScreen(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("CalendarScreen"), [](const ScreenRequest& request) -> QWidget* {
    std::optional<QString> eventId = request.text(QStringLiteral("event"));
    // An empty event parameter counts as none, so the screen receives nullopt.
    if (eventId && eventId->isEmpty()) eventId.reset();
    return new CalendarScreen(request.value<QDate>(QStringLiteral("date")), eventId);
  });
}

}  // namespace qor
