#pragma once

#include "lib/base/clock.h"
#include "lib/ui/app_lifecycle.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// Repeats the automatic update check every 6 hours and when the app comes
// back to the front, at most once per 15 minutes on resume.
class UpdateRechecks {
 public:
  static constexpr Micros kInterval = std::chrono::hours(6);
  static constexpr Micros kResumeGap = std::chrono::minutes(15);
  using Operation = std::function<QCoro::Task<>(QWidget* context)>;

  static UpdateRechecks& instance();
  static void resetForTesting();

  void watch(QWidget* context, Operation recheck);
  void didChangeAppLifecycleState(AppLifecycleState state);
  void _recheck(bool onResume);

 private:
  QPointer<QWidget> context_;
  Operation recheck_;
  std::optional<Micros> lastCheck_;
  TimerHandle timer_;
  bool started_ = false;
  QMetaObject::Connection lifecycle_;
};

}  // namespace qor
