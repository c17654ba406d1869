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

}  // namespace qor
