#include "app/core/calendar/views/calendar_event_color.h"

#include "app/core/theme/qor_colors.h"

namespace qor {

QColor calendarEventColor(const CalendarEvent& event) {
  // A line-up deadline has no colour of its own: it warns in the palette's colour.
  const auto rgb = event.kindRgb();
  if (!rgb) return QorColors::warning();
  return QorColors::legible(QColor::fromRgb(*rgb));
}

}  // namespace qor
