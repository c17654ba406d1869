#include "lib/base/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <map>

namespace qor {

QDateTime toDateTime(UtcTime t) {
  const auto ms = std::chrono::floor<Millis>(t).time_since_epoch().count();
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

UtcTime fromDateTime(const QDateTime& t) {
  return UtcTime(Micros(t.toMSecsSinceEpoch() * 1000));
}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
  if (this != &other) {
    cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

TimerHandle::~TimerHandle() {
  cancel();
}

void TimerHandle::cancel() {
  if (!state_) return;
  auto state = std::move(state_);
  if (state->active) {
    state->active = false;
    if (state->onCancel) state->onCancel();
  }
  state->fire = nullptr;
}

Clock::~Clock() = default;

TimerHandle Clock::singleShot(Micros delay, std::function<void()> fn) {
  auto state = std::make_shared<detail::TimerState>();
  state->fire = std::move(fn);
  start(state, std::max(delay, Micros(0)));
  return TimerHandle(state);
}

TimerHandle Clock::periodic(Micros interval, std::function<void()> fn) {
  auto state = std::make_shared<detail::TimerState>();
  state->fire = std::move(fn);
  state->period = std::max(interval, Micros(1000));
  start(state, state->period);
  return TimerHandle(state);
}

namespace {

// The real clock: wall time from the system, timers on the Qt event loop.
// All timers share one Qt timer armed for the earliest due time, so starting
// and cancelling a timer (one per watched request, say) is a map insert and
// erase rather than a Qt timer's registration.
class SystemClock final : public Clock {
 public:
  SystemClock() { elapsed_.start(); }

  UtcTime now() const override { return std::chrono::time_point_cast<Micros>(std::chrono::system_clock::now()); }
  Micros monotonic() const override { return Micros(elapsed_.nsecsElapsed() / 1000); }

 protected:
  void start(const std::shared_ptr<detail::TimerState>& state, Micros delay) override {
    ensureTimer();
    const Key key{monotonic() + delay, seq_++};
    queue_.emplace(key, state);
    state->onCancel = [this, key] {
      queue_.erase(key);
      arm();
    };
    arm();
  }

 private:
  struct Key {
    Micros due;
    quint64 seq;
    bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
  };

  void ensureTimer() {
    if (timer_) return;
    timer_ = new QTimer();  // lives as long as the process, like the clock
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { fireDue(); });
  }

  void arm() {
    // Timers cancelled while the process exits (singletons ending after the
    // application object) need no Qt timer, and Qt could not start one then.
    if (!timer_ || !QCoreApplication::instance() || QCoreApplication::closingDown()) return;
    if (queue_.empty()) {
      timer_->stop();
      return;
    }
    const Micros wait = queue_.begin()->first.due - monotonic();
    const auto ms = std::max<long long>(0, std::chrono::ceil<Millis>(wait).count());
    timer_->start(static_cast<int>(std::min<long long>(ms, INT_MAX)));
  }

  void fireDue() {
    const Micros now = monotonic();
    while (!queue_.empty() && queue_.begin()->first.due <= now) {
      auto it = queue_.begin();
      auto state = it->second.lock();
      queue_.erase(it);
      if (!state || !state->active) continue;
      if (state->period.count() == 0) {
        state->active = false;
        state->onCancel = nullptr;
        auto fn = std::move(state->fire);
        if (fn) fn();
      } else {
        const Key next{now + state->period, seq_++};
        queue_.emplace(next, state);
        state->onCancel = [this, next] {
          queue_.erase(next);
          arm();
        };
        auto fn = state->fire;  // a copy: the callback may cancel its own timer
        if (fn) fn();
      }
    }
    arm();
  }

  QElapsedTimer elapsed_;
  QTimer* timer_ = nullptr;
  std::map<Key, std::weak_ptr<detail::TimerState>> queue_;
  quint64 seq_ = 0;
};

Clock* g_testClock = nullptr;

}  // namespace

Clock& clock() {
  if (g_testClock) return *g_testClock;
  // Never destroyed: timers owned by other statics may be cancelled during exit.
  static SystemClock* system = new SystemClock();
  return *system;
}

void setClockForTesting(Clock* c) {
  g_testClock = c;
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
  timer_ = clock().singleShot(delay_, [h] { h.resume(); });
}

}  // namespace qor
