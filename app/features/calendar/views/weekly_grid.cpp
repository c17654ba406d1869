#include "app/features/calendar/views/weekly_grid.h"

namespace qor {

WeeklyGrid::WeeklyGrid(QDate, QList<CalendarEvent>, CalendarGridHandlers, QWidget* parent) : QWidget(parent) {}

void WeeklyGrid::setEvents(QList<CalendarEvent>) {}

}  // namespace qor
