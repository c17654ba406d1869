#pragma once

#include "lib/base/clock.h"

#include <map>

namespace qor {

// A clock for tests: time moves only when the test advances it, and every
// timer that falls due runs in time order (timers scheduled for the same
// instant in the order they were started).
class VirtualClock final : public Clock {
 public:
  // Starts at 2026-01-01T00:00:00Z unless told otherwise.
  explicit VirtualClock(UtcTime start = defaultStart());
  ~VirtualClock() override;

  static UtcTime defaultStart();

  UtcTime now() const override { return wall_; }
  Micros monotonic() const override { return mono_; }

  // Runs everything that falls due within `d`, including timers that those
  // callbacks create, then leaves the clock `d` later than before.
  void advance(Micros d);
  // Moves to the next due timer and runs it; false when none is pending.
  bool advanceToNextTimer();
  // Jumps the wall clock (as when the user changes the system time); timers are not run.
  void setNow(UtcTime t) { wall_ = t; }
  int pendingTimers() const;

  // Installs itself as the clock in use for its lifetime.
  void install() {
    setClockForTesting(this);
    installed_ = true;
  }

 protected:
  void start(const std::shared_ptr<detail::TimerState>& timer, Micros delay) override;

 private:
  bool runNextDueBy(Micros limit);

  struct Key {
    Micros due;
    quint64 seq;
    bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
  };
  std::map<Key, std::weak_ptr<detail::TimerState>> queue_;
  UtcTime wall_;
  Micros mono_{0};
  quint64 seq_ = 0;
  bool installed_ = false;
};

}  // namespace qor
