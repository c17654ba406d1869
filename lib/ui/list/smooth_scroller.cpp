#include "lib/ui/list/smooth_scroller.h"

#include <cmath>

namespace qor::ui {

namespace {
constexpr double kTimeConstantMs = 50.0;
constexpr Micros kFrame{16000};
}  // namespace

double smoothScrollStep(double position, double target, Micros elapsed) {
  const double ms = std::max(0.0, elapsed.count() / 1000.0);
  const double next = target + (position - target) * std::exp(-ms / kTimeConstantMs);
  return std::abs(target - next) < 0.5 ? target : next;
}

SmoothScroller::SmoothScroller(std::function<void(int)> apply) : apply_(std::move(apply)) {}

void SmoothScroller::scrollTo(double target, double from) {
  if (!isRunning()) position_ = from;
  target_ = target;
  if (isRunning()) return;
  last_ = clock().monotonic();
  timer_ = clock().periodic(kFrame, [this] { tick(); });
}

void SmoothScroller::stop() {
  timer_.cancel();
  target_ = position_;
}

void SmoothScroller::tick() {
  const Micros now = clock().monotonic();
  position_ = smoothScrollStep(position_, target_, now - last_);
  last_ = now;
  const bool arrived = position_ == target_;
  if (arrived) timer_.cancel();
  apply_(int(std::lround(position_)));
}

}  // namespace qor::ui
