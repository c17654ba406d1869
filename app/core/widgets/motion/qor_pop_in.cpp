/*
 * Pops a child in once, at its first show, later for each higher index. One linear clock covers
 * the wait and the 400 ms of movement.
 */
#include "app/core/widgets/motion/qor_pop_in.h"

#include "lib/ui/motion/motion.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

QorPopIn::QorPopIn(int index, std::chrono::milliseconds step, QWidget* child, QWidget* parent)
    : QorEntranceHost(child, parent), index_(index), step_(step), controller_(this, [this] { onFrame(); }) {
  setObjectName(QStringLiteral("qor-pop-in"));
}

void QorPopIn::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  if (!qorAnimate(this)) return;
  controller_.start(step_ * index_ + 400ms, CubicBezier::linear());
}

void QorPopIn::onFrame() {
  const double value = controller_.linearProgress();
  if (value >= 1) {
    rest();
    return;
  }
  const double delay = double((step_ * index_).count());
  const double total = double(controller_.duration().count());
  // Index 3 with a 50 ms step waits 150 of 550 ms; halfway, t is 125 / 400 = 0.3125 and the
  // opacity 0.78. The scale overshoots 1 before settling.
  const double t = delay >= total ? 1.0 : std::clamp((value * total - delay) / (total - delay), 0.0, 1.0);
  setFrame(std::clamp(2.5 * t, 0.0, 1.0), 0.3 + 0.7 * CubicBezier::easeOutBack()(t), 0);
}

}  // namespace qor
