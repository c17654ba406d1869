#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/core/calendar/calendar_service.h"

#include <functional>

class QWidget;

namespace qor {

// The calendar's sheets, which the calendar area installs. Until it does,
// the controls that open them are not shown (has...() answers false).
struct CalendarSheets {
  // `closed` runs once the sheet is gone, whatever it did.
  std::function<void(QWidget* context, const CalendarEvent& event, std::function<void()> closed)> eventSheet;
  std::function<void(QWidget* context, const EventFilter& filter)> syncSheet;
};

void installCalendarSheets(CalendarSheets sheets);
bool hasEventBottomSheet();
bool hasCalendarSyncSheet();
// The sheet of one event with its actions; nothing while no calendar is installed.
void showEventBottomSheet(QWidget* context, const CalendarEvent& event, std::function<void()> closed = {});
// The calendar sync sheet (iCal export and feed link); an empty filter accepts every event.
void showCalendarSyncSheet(QWidget* context, const EventFilter& filter);

}  // namespace qor
