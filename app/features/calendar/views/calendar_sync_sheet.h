#pragma once

#include "app/core/calendar/calendar_service.h"

class QWidget;

namespace qor {

// The calendar sync sheet: the personal feed address (copy, renew) and the
// iCalendar file export of the next six months with the given kind filter.
void openCalendarSyncSheet(QWidget* context, const EventFilter& filter);

}  // namespace qor
