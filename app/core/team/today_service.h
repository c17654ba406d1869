#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace qor {

// The team hub's "today" items, as far as the home needs them: putting one
// out of sight for a while. The team hub area adds its list.
class TodayService {
 public:
  // "fn_snooze_today_item" with the key and the whole hours of `duration`;
  // true once the backend took it. A failure is logged ("snoozing today
  // item <key>") and answers false.
  static QCoro::Task<bool> snooze(QString itemKey, std::chrono::hours duration);
};

}  // namespace qor
