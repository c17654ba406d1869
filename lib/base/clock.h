#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

namespace qor {

using Micros = std::chrono::microseconds;
using Millis = std::chrono::milliseconds;
// Wall-clock time in UTC with microsecond precision.
using UtcTime = std::chrono::sys_time<Micros>;

QDateTime toDateTime(UtcTime t);  // UTC, millisecond precision (QDateTime's own)
UtcTime fromDateTime(const QDateTime& t);

namespace detail {
struct TimerState {
  std::function<void()> fire;
  Micros period{0};  // zero for one-shot timers
  bool active = true;
  std::function<void()> onCancel;  // set by the clock that owns the timer
};
}  // namespace detail

// Owns one scheduled timer; destroying or cancelling it stops the timer.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<detail::TimerState> state) : state_(std::move(state)) {}
  TimerHandle(TimerHandle&& other) noexcept = default;
  TimerHandle& operator=(TimerHandle&& other) noexcept;
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;
  ~TimerHandle();

  void cancel();
  // True until the timer is cancelled or, for a one-shot timer, has fired.
  bool isActive() const { return state_ && state_->active; }

 private:
  std::shared_ptr<detail::TimerState> state_;
};

// The replaceable source of time. App code takes "now", monotonic time and
// timers from here only, so tests can run on virtual time.
class Clock {
 public:
  virtual ~Clock();

  virtual UtcTime now() const = 0;
  // Time since an arbitrary fixed start; never goes backwards.
  virtual Micros monotonic() const = 0;

  TimerHandle singleShot(Micros delay, std::function<void()> fn);
  TimerHandle periodic(Micros interval, std::function<void()> fn);

  QDateTime nowDateTime() const { return toDateTime(now()); }

 protected:
  virtual void start(const std::shared_ptr<detail::TimerState>& timer, Micros delay) = 0;
};

// The clock in use: the system clock unless a test installed another.
Clock& clock();
// Installs `clock` (not owned) as the clock in use; nullptr restores the system clock.
void setClockForTesting(Clock* clock);

inline UtcTime now() {
  return clock().now();
}

// Awaitable pause on the clock in use: `co_await delay(300ms)`.
class DelayAwaiter {
 public:
  explicit DelayAwaiter(Micros d) : delay_(d) {}
  bool await_ready() const noexcept { return delay_.count() <= 0; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}

 private:
  Micros delay_;
  TimerHandle timer_;
};

inline DelayAwaiter delay(Micros d) {
  return DelayAwaiter(d);
}

}  // namespace qor
