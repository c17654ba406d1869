/*
 * Runs a timed progress value on the shared frame ticker and reports each step to a callback or
 * the owning widget. Starting records the time and registers with the ticker; each frame derives
 * progress from the time elapsed, so late frames skip ahead instead of stretching the run.
 */
#include "lib/ui/motion/animation.h"

#include "lib/ui/motion/motion.h"

#include <QWidget>

#include <algorithm>

namespace qor {

bool reduceMotionFor(const QObject* owner) {
  const QObject* o = owner;
  while (o && !o->isWidgetType()) o = o->parent();
  return qorReduceMotion(static_cast<const QWidget*>(o));
}

// A QPointer turns null when its object dies; hadOwner_ tells that apart from an animation created
// without an owner.
Animation::Animation(QObject* owner, FrameCallback onFrame)
    : owner_(owner), hadOwner_(owner != nullptr), onFrame_(std::move(onFrame)) {}

Animation::~Animation() {
  FrameTicker::instance().remove(this);
}

double Animation::progress() const {
  // At the end the curve is bypassed, so the final value is exactly 1.
  return linear_ >= 1 ? 1.0 : curve_(linear_);
}

void Animation::start(std::chrono::milliseconds duration, CubicBezier curve) {
  curve_ = curve;
  duration_ = duration;
  if (duration.count() <= 0 || reduceMotionFor(owner_)) {
    running_ = true;  // so finish() calls back once
    finish();
    return;
  }
  started_ = clock().monotonic();
  linear_ = 0;
  running_ = true;
  FrameTicker::instance().add(this);
  notify();
}

void Animation::finish() {
  FrameTicker::instance().remove(this);
  linear_ = 1;
  if (!running_) return;
  // Cleared before the callback, which therefore sees the animation at rest and may start it
  // again.
  running_ = false;
  notify();
}

void Animation::stop() {
  FrameTicker::instance().remove(this);
  running_ = false;
}

void Animation::onFrame(Micros now) {
  if (hadOwner_ && !owner_) {
    stop();
    return;
  }
  const auto total = std::chrono::duration_cast<Micros>(duration_).count();
  const auto elapsed = std::max<Micros::rep>(0, (now - started_).count());
  if (elapsed >= total) {
    finish();
    return;
  }
  linear_ = double(elapsed) / double(total);
  notify();
}

void Animation::notify() {
  if (hadOwner_ && !owner_) return;
  if (onFrame_) {
    onFrame_();
  } else if (owner_ && owner_->isWidgetType()) {
    static_cast<QWidget*>(owner_.data())->update();
  }
}

}  // namespace qor
