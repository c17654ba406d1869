/*
 * Does the sums shared by the hour grids: which rows to show, local dates and hours, label texts,
 * and how a finished drag becomes a call to a handler.
 */
#include "app/features/calendar/views/grid_hours.h"

#include "lib/base/clock.h"

namespace qor {

// Only ever widens the default range: starts at 5 and 23 give 5 to 24, which is 19 rows.
GridHourRange gridHourRange(const QList<CalendarEvent>& events) {
  GridHourRange range;
  for (const CalendarEvent& event : events) {
    const int hour = gridLocalHour(event);
    range.first = std::min(range.first, hour);
    range.end = std::max(range.end, hour + 1);
  }
  return range;
}

QDate gridLocalDate(const CalendarEvent& event) {
  return event.startsAt.toLocalTime().date();
}

int gridLocalHour(const CalendarEvent& event) {
  return event.startsAt.toLocalTime().time().hour();
}

QDate gridToday() {
  return clock().nowDateTime().toLocalTime().date();
}

QString gridHourLabel(int hour) {
  return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

QString gridClockText(const QTime& time) {
  return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString gridDragLabel(int firstHour, int lastHour, bool oneLine) {
  // Both ends count, hence the + 1: hours 18 to 19 make 2 and end at 20:00.
  const int hours = lastHour - firstHour + 1;
  const QString span = gridHourLabel(firstHour) + QStringLiteral(" — ") + gridHourLabel(lastHour + 1);
  if (oneLine) return span + QStringLiteral("  (%1h)").arg(hours);
  return span + QStringLiteral("\n%1h").arg(hours);
}

bool finishGridDrag(GridDrag& drag, const QDate& date, const CalendarGridHandlers& handlers) {
  if (!drag.running()) return false;
  // Read before clear(), which empties the hours these take their values from. Clearing before the
  // handler runs means it finds no drag still running.
  const int a = drag.selectionStart();
  const int b = drag.selectionEnd();
  drag.clear();
  if (b - a + 1 >= 2) {
    if (handlers.onRangeSelected) handlers.onRangeSelected(date, a, b + 1);
  } else if (handlers.onSlotTap) {
    handlers.onSlotTap(date, a);
  }
  return true;
}

}  // namespace qor
