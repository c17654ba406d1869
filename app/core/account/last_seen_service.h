#pragma once

#include "lib/base/clock.h"
#include "lib/ui/app_lifecycle.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Tells the backend that the signed-in rider is active, at most once a minute.
class LastSeenService : public QObject {
  Q_OBJECT
 public:
  static LastSeenService& instance();

  // First call only: observe the app lifecycle and touch.
  void start();
  // Gives true when a bump was sent and accepted.
  QCoro::Task<bool> touch();
  void didChangeAppLifecycleState(AppLifecycleState state);

  // Forget the last bump (tests).
  void resetForTesting();

 private:
  std::optional<Micros> lastBump_;  // monotonic
  bool started_ = false;
};

}  // namespace qor
