#pragma once

#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QPointF>

#include <algorithm>

namespace qor {

// The value between a and b at eased progress t (t may pass 0..1 on an
// overshooting curve; colours clamp their channels).
inline double motionLerp(double a, double b, double t) {
  return a + (b - a) * t;
}
inline QPointF motionLerp(const QPointF& a, const QPointF& b, double t) {
  return a + (b - a) * t;
}
inline QColor motionLerp(const QColor& a, const QColor& b, double t) {
  const QColor from = a.toRgb(), to = b.toRgb();
  auto mix = [t](float x, float y) { return std::clamp(x + (y - x) * float(t), 0.0f, 1.0f); };
  return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                          mix(from.alphaF(), to.alphaF()));
}

// A value a widget paints that moves to each new target over time: the
// widget owns it as a member, reads value() in paintEvent and is repainted
// on every frame while it moves.
//
//   AnimatedValue<double> opacity_{this, 0.0};
//   opacity_.setTarget(1.0, 150ms, CubicBezier::emphasizedDecelerate());
//
// A new target while moving starts from the value shown at that moment.
// With motion reduced (or a zero duration) every change is instant.
template <typename T>
class AnimatedValue {
 public:
  explicit AnimatedValue(QObject* owner, T initial = T{}, Animation::FrameCallback onFrame = {})
      : from_(initial), to_(initial), animation_(owner, std::move(onFrame)) {}

  T value() const {
    if (!animation_.isRunning()) return to_;
    return motionLerp(from_, to_, animation_.progress());
  }
  const T& target() const { return to_; }
  bool isAnimating() const { return animation_.isRunning(); }

  void setTarget(T value, std::chrono::milliseconds duration, CubicBezier curve = CubicBezier::standard()) {
    if (value == to_) return;
    from_ = this->value();
    to_ = std::move(value);
    animation_.start(duration, curve);
  }

  // Shows `value` at once and stops any movement.
  void jumpTo(T value) {
    const bool changed = !(value == to_) || animation_.isRunning();
    from_ = value;
    to_ = std::move(value);
    animation_.stop();
    if (changed) repaint();
  }

 private:
  void repaint() {
    // An instant change repaints like the last frame of a movement.
    animation_.start(std::chrono::milliseconds(0));
  }

  T from_;
  T to_;
  Animation animation_;
};

}  // namespace qor
