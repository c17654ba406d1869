#pragma once

#include "app/features/calendar/views/calendar_grid_handlers.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace qor {

// One day by hour; rows grow to list every event of the hour.
// setEvents replaces the events in place (a silent reload keeps the scroll
// position and the selection).
class DailyGrid : public QWidget {
  Q_OBJECT
 public:
  DailyGrid(QDate day, QList<CalendarEvent> events, CalendarGridHandlers handlers, QWidget* parent = nullptr);
  void setEvents(QList<CalendarEvent> events);
};

}  // namespace qor
