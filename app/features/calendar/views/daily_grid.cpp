#include "app/features/calendar/views/daily_grid.h"

namespace qor {

DailyGrid::DailyGrid(QDate, QList<CalendarEvent>, CalendarGridHandlers, QWidget* parent) : QWidget(parent) {}

void DailyGrid::setEvents(QList<CalendarEvent>) {}

}  // namespace qor
