#pragma once

#include "app/core/calendar/calendar_service.h"

#include <qcoro/qcorotask.h>

namespace qor::test {

// The app's own calendar service over the fake backend, counting the window
// reads so a test can wait for the reload an action starts.
class BackendCalendarService : public CalendarService {
 public:
  QCoro::Task<CalendarRange> calendarRange(QDateTime from, QDateTime to, std::optional<EventFilter> filter) override {
    ++rangeReads;
    co_return co_await CalendarService::calendarRange(std::move(from), std::move(to), std::move(filter));
  }

  int rangeReads = 0;
};

}  // namespace qor::test
