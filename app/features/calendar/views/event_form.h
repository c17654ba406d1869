#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QDate>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// What the event form starts from: an existing event to edit, a stage to link
// a new event to, or a day and hours picked in the week and day grids.
struct EventFormInputs {
  std::optional<CalendarEvent> existing;
  std::optional<QString> linkStageId;
  std::optional<QString> linkStageLabel;
  std::optional<QDate> prefilledDate;
  std::optional<int> prefilledHour;
  std::optional<int> prefilledEndHour;  // 24 is midnight after the day
};

// The team event form as a sheet: true after a successful create, save or
// delete; none when dismissed. `timezone` "Europe/Copenhagen" when empty.
QCoro::Task<std::optional<bool>> showEventForm(QWidget* context, std::optional<QString> teamName, QString timezone,
                                               EventFormInputs inputs = {});

}  // namespace qor
