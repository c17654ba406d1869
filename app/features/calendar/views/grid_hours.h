#pragma once

#include "app/features/calendar/views/calendar_grid_handlers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <algorithm>
#include <optional>

namespace qor {

// The rows of an hour grid: from `first` up to (not including) `end`.
// Without events the grid runs 06:00 to the row of 21:00; an event moves
// the edges out to its local start hour only, so a late event that runs
// past midnight adds no rows.
struct GridHourRange {
  int first = 6;
  int end = 22;
  int rows() const { return end - first; }
  bool operator==(const GridHourRange&) const = default;
};
GridHourRange gridHourRange(const QList<CalendarEvent>& events);

// The local date and hour an event starts in.
QDate gridLocalDate(const CalendarEvent& event);
int gridLocalHour(const CalendarEvent& event);
// Today as the device's local date, on the app clock.
QDate gridToday();

// "07:00"; the end hour 24 reads "24:00" (the grids never build QTime(24, 0)).
QString gridHourLabel(int hour);
// Hours and minutes, two digits each: "09:05".
QString gridClockText(const QTime& time);

// A running drag over hours: the hour pressed and the hour under the
// pointer; nothing while no drag runs. The selection spans from the smaller
// to the larger of the two.
struct GridDrag {
  std::optional<int> day;  // the week grid's column; none in the day grid
  std::optional<int> startHour;
  std::optional<int> endHour;

  bool running() const { return startHour.has_value() && endHour.has_value(); }
  int selectionStart() const { return std::min(*startHour, *endHour); }
  int selectionEnd() const { return std::max(*startHour, *endHour); }
  bool covers(int hour) const { return running() && hour >= selectionStart() && hour <= selectionEnd(); }
  void clear() { *this = GridDrag(); }
};

// The preview of a drag over the hours a..b: "18:00 — 20:00" and "2h", on
// two lines in the week grid, as "18:00 — 20:00  (2h)" in the day grid.
QString gridDragLabel(int firstHour, int lastHour, bool oneLine);

// Ends a drag on `date`: clears it and then asks to create an event over the
// selected hours (two or more: onRangeSelected with the end hour after the
// last selected one, 24 for a drag down to 23:00) or at the one hour
// (onSlotTap). Nothing without the matching handler. True when a drag ran.
bool finishGridDrag(GridDrag& drag, const QDate& date, const CalendarGridHandlers& handlers);

}  // namespace qor
