/*
 * Eases a scroll position toward a target, one frame at a time. scrollTo() joins the shared
 * FrameTicker; onFrame() advances the position, passes it rounded to apply_ and leaves the ticker
 * on arrival.
 */
#include "lib/ui/list/smooth_scroller.h"

#include <cmath>

namespace qor::ui {

namespace {
constexpr double kTimeConstantMs = 50.0;
}  // namespace

double smoothScrollStep(double position, double target, Micros elapsed) {
  const double ms = std::max(0.0, elapsed.count() / 1000.0);
  // The remaining distance decays exponentially: from 0 to 100, 50 ms reach about 63.
  const double next = target + (position - target) * std::exp(-ms / kTimeConstantMs);
  // Decay alone only approaches the target, so the last half pixel is skipped to let onFrame()
  // finish.
  return std::abs(target - next) < 0.5 ? target : next;
}

SmoothScroller::SmoothScroller(std::function<void(int)> apply) : apply_(std::move(apply)) {}

SmoothScroller::~SmoothScroller() {
  FrameTicker::instance().remove(this);
}

void SmoothScroller::scrollTo(double target, double from) {
  // A running scroll keeps its own position and ignores `from`.
  if (!running_) position_ = from;
  target_ = target;
  if (running_) return;
  running_ = true;
  last_ = clock().monotonic();
  FrameTicker::instance().add(this);
}

void SmoothScroller::stop() {
  FrameTicker::instance().remove(this);
  running_ = false;
  target_ = position_;
}

void SmoothScroller::onFrame(Micros now) {
  position_ = smoothScrollStep(position_, target_, now - last_);
  last_ = now;
  if (position_ == target_) {
    FrameTicker::instance().remove(this);
    running_ = false;
  }
  apply_(int(std::lround(position_)));
}

}  // namespace qor::ui
