#pragma once

#include "app/features/calendar/views/calendar_grid_handlers.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace qor {

// One month as weeks from Monday to Sunday: tall cells with up to three
// event chips, or (compact) small cells with dots and the selected day's agenda.
// Events without line-up deadline markers, in service order.
// setEvents replaces the events in place (a silent reload keeps the scroll
// position and the selection).
class MonthlyGrid : public QWidget {
  Q_OBJECT
 public:
  MonthlyGrid(int year, int month, QList<CalendarEvent> events, CalendarGridHandlers handlers, bool compact,
              QString timezone, QWidget* parent = nullptr);
  void setEvents(QList<CalendarEvent> events);
};

}  // namespace qor
