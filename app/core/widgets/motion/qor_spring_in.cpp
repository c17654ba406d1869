/*
 * Plays a fade and scale, where motion is allowed, on the first show and on each key change after
 * it; both ways go through play, and onFrame turns progress into the frame.
 */
#include "app/core/widgets/motion/qor_spring_in.h"

#include "lib/ui/motion/motion.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

QorSpringIn::QorSpringIn(int replayKey, QWidget* child, QWidget* parent)
    : QorEntranceHost(child, parent), key_(replayKey), animation_(this, [this] { onFrame(); }) {
  setObjectName(QStringLiteral("qor-spring-in"));
}

void QorSpringIn::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  play();
}

void QorSpringIn::setReplayKey(int key) {
  if (key == key_) return;
  key_ = key;
  // Before the first show only the key is stored, as showEvent will play anyway.
  if (started_) play();
}

void QorSpringIn::play() {
  if (!qorAnimate(this)) {
    animation_.finish();
    rest();
    return;
  }
  animation_.start(600ms, CubicBezier::linear());
}

void QorSpringIn::onFrame() {
  const double t = animation_.linearProgress();
  if (t >= 1) {
    rest();
    return;
  }
  // Opacity is full after a third of the run, 200 ms; the scale uses all of it.
  setFrame(std::clamp(3 * t, 0.0, 1.0), 0.8 + 0.2 * CubicBezier::easeOutBack()(t), 0);
}

}  // namespace qor
