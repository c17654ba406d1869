#include "app/features/ds_live/views/live_motion.h"

#include "lib/ui/motion/motion.h"

#include <QWidget>

namespace qor {

LiveAttackPulse::LiveAttackPulse(QWidget* owner) : owner_(owner), pulse_(owner) {}

void LiveAttackPulse::setActive(bool attacking) {
  const bool turnedOn = attacking && !active_;
  active_ = attacking;
  if (turnedOn && qorAnimate(owner_)) pulse_.start(kDuration, CubicBezier::linear());
}

LiveEntryAnimation::LiveEntryAnimation(QWidget* owner) : owner_(owner), entry_(owner) {}

void LiveEntryAnimation::sync(bool fresh) {
  if (started_) return;
  started_ = true;
  if (fresh && qorAnimate(owner_))
    entry_.start(kDuration, CubicBezier::linear());
  else
    entry_.finish();
}

}  // namespace qor
