#include "app/core/calendar/calendar_sheets.h"

namespace qor {

namespace {

CalendarSheets& sheets() {
  static CalendarSheets installed;
  return installed;
}

}  // namespace

void installCalendarSheets(CalendarSheets installed) {
  sheets() = std::move(installed);
}

bool hasEventBottomSheet() {
  return bool(sheets().eventSheet);
}

bool hasCalendarSyncSheet() {
  return bool(sheets().syncSheet);
}

void showEventBottomSheet(QWidget* context, const CalendarEvent& event, std::function<void()> closed) {
  if (sheets().eventSheet) sheets().eventSheet(context, event, std::move(closed));
}

void showCalendarSyncSheet(QWidget* context, const EventFilter& filter) {
  if (sheets().syncSheet) sheets().syncSheet(context, filter);
}

}  // namespace qor
