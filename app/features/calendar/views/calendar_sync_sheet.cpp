#include "app/features/calendar/views/calendar_sync_sheet.h"

namespace qor {

void openCalendarSyncSheet(QWidget*, const EventFilter&) {}

}  // namespace qor
