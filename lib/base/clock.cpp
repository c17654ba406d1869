#include "lib/base/clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace qor {

QDateTime toDateTime(UtcTime t) {
  const auto ms = std::chrono::floor<Millis>(t).time_since_epoch().count();
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

UtcTime fromDateTime(const QDateTime& t) { return UtcTime(Micros(t.toMSecsSinceEpoch() * 1000)); }

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
  if (this != &other) {
    cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

TimerHandle::~TimerHandle() { cancel(); }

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
class SystemClock final : public Clock {
 public:
  SystemClock() { elapsed_.start(); }

  UtcTime now() const override {
    return std::chrono::time_point_cast<Micros>(std::chrono::system_clock::now());
  }
  Micros monotonic() const override { return Micros(elapsed_.nsecsElapsed() / 1000); }

 protected:
  void start(const std::shared_ptr<detail::TimerState>& state, Micros delay) override {
    auto* timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(state->period.count() == 0);
    const auto ms = std::chrono::ceil<Millis>(delay);
    timer->setInterval(static_cast<int>(std::min<long long>(ms.count(), INT_MAX)));
    std::weak_ptr<detail::TimerState> weak = state;
    QObject::connect(timer, &QTimer::timeout, timer, [weak, timer] {
      auto s = weak.lock();
      if (!s || !s->active) return;
      if (s->period.count() == 0) {
        s->active = false;
        timer->deleteLater();
        auto fn = std::move(s->fire);
        if (fn) fn();
      } else {
        if (timer->interval() != static_cast<int>(std::chrono::ceil<Millis>(s->period).count()))
          timer->setInterval(static_cast<int>(std::chrono::ceil<Millis>(s->period).count()));
        auto fn = s->fire;  // a copy: the callback may cancel its own timer
        if (fn) fn();
      }
    });
    // Deleting later keeps a timer alive while its own timeout is being emitted.
    state->onCancel = [timer] { timer->stop(); timer->deleteLater(); };
    timer->start();
  }

 private:
  QElapsedTimer elapsed_;
};

Clock* g_testClock = nullptr;

}  // namespace

Clock& clock() {
  if (g_testClock) return *g_testClock;
  static SystemClock system;
  return system;
}

void setClockForTesting(Clock* c) { g_testClock = c; }

void DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
  timer_ = clock().singleShot(delay_, [h] { h.resume(); });
}

}  // namespace qor
