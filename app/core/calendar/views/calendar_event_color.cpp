#include "app/core/calendar/views/calendar_event_color.h"

#include "app/core/theme/qor_colors.h"

namespace qor {

QColor calendarEventColor(const CalendarEvent& event) {
  // Stand-in until the calendar records bring the kind colours.
  const auto rgb = event.kindRgb();
  return QorColors::legible(rgb ? QColor::fromRgb(*rgb) : QColor(0xF5, 0x9E, 0x0B));
}

}  // namespace qor
