#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QColor>

namespace qor {

// The event's colour for the active palette: the kind's colour made legible
// (QorColors::legible), the palette's warning colour for a line-up deadline.
QColor calendarEventColor(const CalendarEvent& event);

}  // namespace qor
