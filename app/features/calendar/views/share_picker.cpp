#include "app/features/calendar/views/share_picker.h"

namespace qor {

QCoro::Task<> showSharePicker(QWidget*, CalendarEvent) {
  co_return;
}

}  // namespace qor
