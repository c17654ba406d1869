#pragma once

#include "app/features/calendar/views/calendar_grid_handlers.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace qor {

// Seven day columns by hour; a tap on an hour or a drag over hours asks to
// create an event when the handlers allow it.
// setEvents replaces the events in place (a silent reload keeps the scroll
// position and the selection).
class WeeklyGrid : public QWidget {
  Q_OBJECT
 public:
  WeeklyGrid(QDate weekStart, QList<CalendarEvent> events, CalendarGridHandlers handlers,
             QWidget* parent = nullptr);
  void setEvents(QList<CalendarEvent> events);
};

}  // namespace qor
