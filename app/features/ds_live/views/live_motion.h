#pragma once

#include "lib/ui/motion/animation.h"

#include <chrono>

class QWidget;

namespace qor {

// When the one-shot animations of the live views run. Each belongs to the
// widget that paints it and asks that widget's motion rule (qorAnimate).

// The pulse of an attacking rider: plays from 0 when the attacking flag
// turns on while motion may run; holding the flag on or turning it off
// starts nothing.
class LiveAttackPulse {
 public:
  static constexpr std::chrono::milliseconds kDuration{1200};

  explicit LiveAttackPulse(QWidget* owner);
  // `active`: the flag as first shown, which starts no pulse; `onFrame` runs
  // on every frame of the pulse instead of repainting the owner.
  LiveAttackPulse(QWidget* owner, bool active, Animation::FrameCallback onFrame);
  // Called whenever the owner is rebuilt with the rider's attacking flag.
  void setActive(bool attacking);
  bool isRunning() const { return pulse_.isRunning(); }
  // 0..1 while it plays; 1 when it never played.
  double value() const { return pulse_.linearProgress(); }

 private:
  QWidget* owner_;
  bool active_ = false;
  Animation pulse_;
};

// The entry of an alert card: played once, the first time the card settles,
// when the card is marked fresh and motion may run; otherwise the card
// shows at once (the animation jumps to its end).
class LiveEntryAnimation {
 public:
  static constexpr std::chrono::milliseconds kDuration{1200};

  explicit LiveEntryAnimation(QWidget* owner);
  // `onFrame` runs on every frame of the entry instead of repainting the owner.
  LiveEntryAnimation(QWidget* owner, Animation::FrameCallback onFrame);
  // Called whenever the card's surroundings change.
  void sync(bool fresh);
  bool hasStarted() const { return started_; }
  bool isRunning() const { return entry_.isRunning(); }
  double value() const { return entry_.linearProgress(); }

 private:
  QWidget* owner_;
  bool started_ = false;
  Animation entry_;
};

// How far an alert card has come in at the entry's linear value v (0..1
// over 1200 ms): the emphasized-decelerate curve over its first quarter.
double liveEntryProgress(double v);
// The flash of a critical alert card at the entry's value v: two fading
// flashes of 450 ms after the 300 ms entry, 0 outside them.
double liveCriticalGlow(double v);
// The glow of an attack pulse at its value v: three fading flashes while it
// plays, none before or after; with motion reduced a steady 0.6 while the
// rider attacks.
double liveAttackIntensity(double v, bool animate, bool active);

}  // namespace qor
