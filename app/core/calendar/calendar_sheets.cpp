/*
 * Keeps one program-wide set of callbacks through which other code opens the calendar's sheets.
 * Each show function forwards its arguments to its callback when that is set; otherwise it returns
 * at once, and `closed` or `done` does not run.
 */
#include "app/core/calendar/calendar_sheets.h"

namespace qor {

namespace {

CalendarSheets& sheets() {
  static CalendarSheets installed;
  return installed;
}

}  // namespace

void installCalendarSheets(CalendarSheets installed) {
  // The whole set is replaced, so a callback left empty in the new set is off even if an earlier
  // call had set it.
  sheets() = std::move(installed);
}

bool hasEventBottomSheet() {
  return bool(sheets().eventSheet);
}

bool hasStageEventForm() {
  return bool(sheets().stageEventForm);
}

void showEventBottomSheet(QWidget* context, const CalendarEvent& event, std::function<void()> closed,
                          EventSheetOptions options) {
  if (sheets().eventSheet) sheets().eventSheet(context, event, std::move(options), std::move(closed));
}

void showCalendarSyncSheet(QWidget* context, const EventFilter& filter) {
  if (sheets().syncSheet) sheets().syncSheet(context, filter);
}

void showStageEventForm(QWidget* context, const QString& stageId, const QString& stageLabel,
                        std::function<void(bool saved)> done) {
  if (sheets().stageEventForm) sheets().stageEventForm(context, stageId, stageLabel, std::move(done));
}

}  // namespace qor
