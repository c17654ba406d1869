/*
 * Starts the one-shot animations of the live views and turns their progress into drawn strengths.
 * The two classes only choose when a linear 0..1 run begins; the free functions keep no state and
 * shape that value afterwards, so easing and flashes stay out of the animation itself.
 */
#include "app/features/ds_live/views/live_motion.h"

#include "lib/ui/motion/motion.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qor {

LiveAttackPulse::LiveAttackPulse(QWidget* owner) : owner_(owner), pulse_(owner) {}

LiveAttackPulse::LiveAttackPulse(QWidget* owner, bool active, Animation::FrameCallback onFrame)
    : owner_(owner), active_(active), pulse_(owner, std::move(onFrame)) {}

void LiveAttackPulse::setActive(bool attacking) {
  // Compared before active_ is overwritten. A turn-on while motion is reduced is used up: no pulse
  // follows until the flag goes off and on again.
  const bool turnedOn = attacking && !active_;
  active_ = attacking;
  if (turnedOn && qorAnimate(owner_)) pulse_.start(kDuration, CubicBezier::linear());
}

LiveEntryAnimation::LiveEntryAnimation(QWidget* owner) : owner_(owner), entry_(owner) {}

LiveEntryAnimation::LiveEntryAnimation(QWidget* owner, Animation::FrameCallback onFrame)
    : owner_(owner), entry_(owner, std::move(onFrame)) {}

void LiveEntryAnimation::sync(bool fresh) {
  if (started_) return;
  started_ = true;
  if (fresh && qorAnimate(owner_))
    entry_.start(kDuration, CubicBezier::linear());
  else
    entry_.finish();
}

double liveEntryProgress(double v) {
  return CubicBezier::emphasizedDecelerate()(std::clamp(v / 0.25, 0.0, 1.0));
}

double liveCriticalGlow(double v) {
  if (v <= 0.25 || v >= 1) return 0;
  // 0.375 of 1200 ms is one 450 ms flash: v = 0.4375 gives x = 0.5 and a glow of 0.5, and at v =
  // 0.625 x reaches 1 and the glow jumps back to full.
  const double x = (v - 0.25) / 0.375;
  return 1 - (x - std::floor(x));
}

double liveAttackIntensity(double v, bool animate, bool active) {
  if (!animate) return active ? 0.6 : 0;
  if (v <= 0 || v >= 1) return 0;
  const double x = 3 * v;
  return 1 - (x - std::floor(x));
}

}  // namespace qor
