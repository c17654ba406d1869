#include "app/features/calendar/views/event_form.h"

namespace qor {

QCoro::Task<std::optional<bool>> showEventForm(QWidget*, std::optional<QString>, QString, EventFormInputs) {
  co_return std::nullopt;
}

}  // namespace qor
