#pragma once

#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// Whether the backend can be reached right now. Fed only by the HTTP stack's
// reports; while offline it probes on a back-off of 2, 5, 10, 20 and then
// every 30 s. Any answer brings it back and counts one recovery.
class ConnectionStatus : public QObject {
  Q_OBJECT
 public:
  using Probe = std::function<QCoro::Task<>()>;

  ConnectionStatus();
  ~ConnectionStatus() override;

  static ConnectionStatus& instance();
  // Replaces the instance (tests); nullptr restores the process-wide one.
  static void setInstanceForTesting(ConnectionStatus* status);

  ValueNotifier<bool>& offline() { return offline_; }
  ValueNotifier<int>& recoveries() { return recoveries_; }
  bool isOffline() const { return offline_.value(); }

  void reportAnswer();
  void reportFailure(const std::exception_ptr& error);
  // A watched request started at `startedAt` has had no answer for 15 s.
  void reportStall(UtcTime startedAt);
  // Probes now if offline; completes when the probe has finished.
  QCoro::Task<> retryNow();

  void setProbe(Probe probe) { probe_ = std::move(probe); }
  bool hasProbe() const { return static_cast<bool>(probe_); }

  static constexpr Micros kGrace = std::chrono::seconds(3);

 private:
  void markUnreachable(bool ignoreGrace);
  void schedule();

  ValueNotifier<bool> offline_{false};
  ValueNotifier<int> recoveries_{0};
  Probe probe_;
  std::optional<UtcTime> lastAnswerAt_;
  TimerHandle timer_;
  int attempt_ = 0;
  bool probing_ = false;
};

}  // namespace qor
