/*
 * Turns one linear animation over the whole run into a scale for the child, worked out anew on
 * each callback. The first show and a later setActive(true) both lead to start(). A switch to
 * active before the first show is only stored in active_, and showEvent() acts on it.
 */
#include "app/core/feedback/qor_pulse.h"

#include "lib/ui/motion/motion.h"

#include <algorithm>
#include <cmath>

namespace qor {

QorPulse::QorPulse(QWidget* child, bool active, int count, double peakScale, QWidget* parent)
    : QorEntranceHost(child, parent),
      active_(active),
      count_(std::clamp(count, 1, 3)),
      peakScale_(peakScale),
      controller_(this, [this] {
        const bool running = controller_.isRunning();
        // A stopped controller gives exactly 1, so the child rests at its own size.
        setFrame(1, running ? scaleAt(controller_.linearProgress(), count_, peakScale_) : 1.0, 0);
      }) {
  setObjectName(QStringLiteral("pulse"));
}

std::chrono::milliseconds QorPulse::duration() const {
  return std::chrono::milliseconds(400) * count_;
}

double QorPulse::scaleAt(double v, int count, double peakScale) {
  count = std::clamp(count, 1, 3);
  if (v <= 0 || v >= 1) return 1;
  const double scaled = v * count;
  const double phase = scaled - std::floor(scaled);
  // Each pulse rises over its first 40 % and falls over the rest. With count 2, v = 0.25 gives
  // scaled 0.5 and phase 0.5, which is (0.5 - 0.4) / 0.6, or about 0.17 of the way into the first
  // fall.
  const double k =
      phase < 0.4 ? CubicBezier::standard()(phase / 0.4) : 1 - CubicBezier::standard()((phase - 0.4) / 0.6);
  return 1 + (peakScale - 1) * k;
}

void QorPulse::setActive(bool active) {
  const bool turnedOn = active && !active_;
  active_ = active;
  if (turnedOn && mounted_) start();
}

void QorPulse::showEvent(QShowEvent* event) {
  QorEntranceHost::showEvent(event);
  if (mounted_) return;
  mounted_ = true;
  if (active_) start();
}

void QorPulse::start() {
  started_ = true;
  if (!qorAnimate(this)) return;
  controller_.start(duration(), CubicBezier::linear());
}

}  // namespace qor
