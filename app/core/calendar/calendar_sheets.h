#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/core/calendar/calendar_service.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// What the caller of the event sheet knows of the team calendar.
struct EventSheetOptions {
  std::optional<QString> teamName;
  std::optional<QString> timezone;  // the league zone; "Europe/Copenhagen" when none
};

// The calendar's sheets, which the calendar area installs. Until it does,
// the controls that open them are not shown (has...() answers false).
struct CalendarSheets {
  // `closed` runs once the sheet and whatever it opened are gone, whatever it did.
  std::function<void(QWidget* context, const CalendarEvent& event, EventSheetOptions options,
                      std::function<void()> closed)>
      eventSheet;
  std::function<void(QWidget* context, const EventFilter& filter)> syncSheet;
  // The event form for a new team event linked to a stage ("Add event for
  // this stage"); `done` runs with true after a save, false when dismissed.
  std::function<void(QWidget* context, QString stageId, QString stageLabel, std::function<void(bool saved)> done)>
      stageEventForm;
};

void installCalendarSheets(CalendarSheets sheets);
bool hasEventBottomSheet();
bool hasStageEventForm();
// The sheet of one event with its actions; nothing while no calendar is installed.
void showEventBottomSheet(QWidget* context, const CalendarEvent& event, std::function<void()> closed = {},
                          EventSheetOptions options = {});
// The calendar sync sheet (iCal export and feed link); an empty filter accepts every event.
void showCalendarSyncSheet(QWidget* context, const EventFilter& filter);
void showStageEventForm(QWidget* context, const QString& stageId, const QString& stageLabel,
                        std::function<void(bool saved)> done = {});

}  // namespace qor
