#pragma once

#include "app/core/calendar/calendar_event.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// The share sheet of one event (its app link to copy); completes when it closes.
QCoro::Task<> showSharePicker(QWidget* context, CalendarEvent event);

}  // namespace qor
