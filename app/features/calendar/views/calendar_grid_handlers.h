#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QDate>

#include <functional>

namespace qor {

// What the calendar page hands its month, week and day grids. The creating
// handlers are empty while the user may not add team events; then a tap or a
// drag over hours does nothing.
struct CalendarGridHandlers {
  std::function<void(const CalendarEvent& event)> onEventTap;
  std::function<void(QDate day)> onDayTap;
  std::function<void(QDate day, int hour)> onSlotTap;
  // A drag over hours: the first hour and the end hour (exclusive; 24 is midnight after the day).
  std::function<void(QDate day, int firstHour, int endHour)> onRangeSelected;
};

}  // namespace qor
