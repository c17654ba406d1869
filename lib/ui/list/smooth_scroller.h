#pragma once

#include "lib/base/clock.h"
#include "lib/ui/motion/frame_ticker.h"

#include <functional>

namespace qor::ui {

// One frame of a smooth scroll: `position` moved toward `target` for
// `elapsed` time, as an exponential approach (time constant 50 ms, so a wheel
// step is 95 % there after 150 ms), landing exactly on the target once within
// half a pixel. Pure and stateless, so it is the one piece to call from
// whatever drives frames.
double smoothScrollStep(double position, double target, Micros elapsed);

// Drives smoothScrollStep from the app's shared frame ticker while a scroll
// is under way and hands each new position to `apply`. It is a ticker client
// only between the first step and reaching the target (or stop()), so an
// idle list costs no frames. The owner decides whether to animate at all
// (reduce motion scrolls at once without it).
class SmoothScroller final : private FrameClient {
 public:
  explicit SmoothScroller(std::function<void(int)> apply);
  ~SmoothScroller() override;
  SmoothScroller(const SmoothScroller&) = delete;
  SmoothScroller& operator=(const SmoothScroller&) = delete;

  // Heads for `target` from `from` (the current position when idle); a
  // scroll under way keeps its position and only changes its target.
  void scrollTo(double target, double from);
  void stop();

  bool isRunning() const { return running_; }
  // The target while running; the last position otherwise.
  double target() const { return target_; }

 private:
  void onFrame(Micros now) override;

  std::function<void(int)> apply_;
  bool running_ = false;
  Micros last_{0};
  double position_ = 0;
  double target_ = 0;
};

}  // namespace qor::ui
