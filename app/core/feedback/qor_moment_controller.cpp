/*
 * Wraps an animation so that its value outlasts the run: value() reads the animation while it runs
 * and held_ otherwise. wasRunning_ marks a run whose end is still to be announced, so seek() drops
 * a run without completed().
 */
#include "app/core/feedback/qor_moment_controller.h"

#include <algorithm>

namespace qor {

QorMomentController::QorMomentController(std::chrono::milliseconds duration, QObject* parent)
    : QObject(parent), duration_(duration), animation_(this, [this] { onFrame(); }) {}

void QorMomentController::start() {
  held_ = 0;
  wasRunning_ = true;
  animation_.start(duration_, CubicBezier::linear());
}

void QorMomentController::finish() {
  if (animation_.isRunning()) {
    animation_.finish();  // calls onFrame once more
    return;
  }
  seek(1);
}

void QorMomentController::seek(double value) {
  animation_.stop();
  wasRunning_ = false;
  held_ = std::clamp(value, 0.0, 1.0);
  Q_EMIT ticked();
}

double QorMomentController::value() const {
  return animation_.isRunning() ? animation_.linearProgress() : held_;
}

void QorMomentController::onFrame() {
  // Stored before ticked(), because listeners now read held_.
  if (!animation_.isRunning()) held_ = animation_.linearProgress();
  Q_EMIT ticked();
  if (wasRunning_ && !animation_.isRunning()) {
    // Cleared before the signal, so a slot can start a new run without losing its flag.
    wasRunning_ = false;
    Q_EMIT completed();
  }
}

}  // namespace qor
