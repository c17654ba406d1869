#pragma once

#include "lib/base/clock.h"

#include <functional>

namespace qor::ui {

// One frame of a smooth scroll: `position` moved toward `target` for
// `elapsed` time, as an exponential approach (time constant 50 ms, so a wheel
// step is 95 % there after 150 ms), landing exactly on the target once within
// half a pixel. Pure and stateless, so it is the one piece to call from
// whatever drives frames.
double smoothScrollStep(double position, double target, Micros elapsed);

// Drives smoothScrollStep from frame ticks while a scroll is under way and
// hands each new position to `apply`. Today the ticks are a 16 ms periodic
// timer of qor::clock() (virtual in tests), started on the first step and
// dropped when the target is reached; moving onto the shared frame ticker
// means replacing `timer_` in scrollTo() and stop() by a ticker subscription
// that calls tick() with the frame time. Nothing else changes.
class SmoothScroller {
 public:
  explicit SmoothScroller(std::function<void(int)> apply);

  // Heads for `target` from `from` (the current position when idle); a
  // scroll under way keeps its position and only changes its target.
  void scrollTo(double target, double from);
  void stop();

  bool isRunning() const { return timer_.isActive(); }
  // The target while running; the last position otherwise.
  double target() const { return target_; }

 private:
  void tick();

  std::function<void(int)> apply_;
  TimerHandle timer_;
  Micros last_{0};
  double position_ = 0;
  double target_ = 0;
};

}  // namespace qor::ui
