#pragma once

#include "lib/ui/motion/animation.h"

#include <QObject>

#include <chrono>

namespace qor {

// The clock of one moment: a linear value that runs once from 0 to 1 over
// the moment's duration, stepped by the frame ticker (virtual time in
// tests). It rests at 0 until started and at 1 once complete. Views inside
// the moment reach it through QorMomentClock::of and map intervals of it
// onto their own entrance (qorMomentInterval).
class QorMomentController : public QObject {
  Q_OBJECT
 public:
  explicit QorMomentController(std::chrono::milliseconds duration, QObject* parent = nullptr);

  // Runs from 0; a running clock starts over. With motion reduced for the
  // parent's view it completes at once.
  void start();
  // Jumps to the end and stops (ticks and completes once if it was running).
  void finish();
  // Holds the clock at `value` (0..1) without running: stills of a moment.
  void seek(double value);

  double value() const;
  bool isRunning() const { return animation_.isRunning(); }
  std::chrono::milliseconds duration() const { return duration_; }

 Q_SIGNALS:
  // On every frame while running, and after a start, finish or seek.
  void ticked();
  // Once when a run reaches its end.
  void completed();

 private:
  void onFrame();

  std::chrono::milliseconds duration_;
  Animation animation_;
  double held_ = 0;  // the value while not running
  bool wasRunning_ = false;
};

}  // namespace qor
