#include "app/features/calendar/views/monthly_grid.h"

namespace qor {

MonthlyGrid::MonthlyGrid(int, int, QList<CalendarEvent>, CalendarGridHandlers, bool, QString, QWidget* parent)
    : QWidget(parent) {}

void MonthlyGrid::setEvents(QList<CalendarEvent>) {}

}  // namespace qor
