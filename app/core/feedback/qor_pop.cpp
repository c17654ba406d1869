/*
 * Runs a short scale animation on the child when setValue brings a different value. The controller
 * steps linearly, and scaleAt applies the easing to the growing and the settling part separately.
 */
#include "app/core/feedback/qor_pop.h"

#include "lib/ui/motion/motion.h"

namespace qor {

QorPop::QorPop(QWidget* child, QVariant value, bool popOnMount, QWidget* parent)
    : QorEntranceHost(child, parent), value_(std::move(value)), popOnMount_(popOnMount), controller_(this, [this] {
        setFrame(1, controller_.isRunning() ? scaleAt(controller_.linearProgress()) : 1.0, 0);
      }) {
  setObjectName(QStringLiteral("micro-pop"));
}

double QorPop::scaleAt(double v) {
  if (v >= 1) return 1;
  // Both branches meet at 1.15 when v = 0.4, so the scale does not jump at the turn.
  if (v < 0.4) return 1 + 0.15 * CubicBezier::standard()(v / 0.4);
  return 1.15 - 0.15 * CubicBezier::standard()((v - 0.4) / 0.6);
}

void QorPop::setValue(const QVariant& value) {
  if (value == value_) return;
  value_ = value;
  pop();
}

void QorPop::showEvent(QShowEvent* event) {
  QorEntranceHost::showEvent(event);
  // Showing the widget again after a hide does not pop it again.
  if (mounted_) return;
  mounted_ = true;
  if (popOnMount_) pop();
}

void QorPop::pop() {
  if (!qorAnimate(this)) return;
  controller_.start(kDuration, CubicBezier::linear());
}

}  // namespace qor
