#pragma once

#include "lib/ui/motion/animation.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <chrono>

namespace qor {

// The 150 ms swap of one child of a host for the next: a picture of the
// old child fades out over the new one while the new one fades in. Without
// motion, or when the old child was not on show, the next one simply shows.
//
//   fade.capture(old);   // before the old child hides
//   ... hide the old child, add and show the next ...
//   fade.start(next);
class QorCrossFade {
 public:
  static constexpr std::chrono::milliseconds kDuration{150};

  // The overlay that shows the old picture lives in `host`, over its children.
  explicit QorCrossFade(QWidget* host);

  // Takes the picture of `old` when a fade can run; true when it did.
  bool capture(QWidget* old);
  // Fades `next` in from the picture taken; without one it does nothing.
  void start(QWidget* next);
  bool isRunning() const { return fade_.isRunning(); }

 private:
  class Overlay;
  void onFrame();

  QWidget* host_;
  Overlay* overlay_;
  QPixmap picture_;
  QPointer<QWidget> next_;
  std::chrono::milliseconds duration_{0};
  Animation fade_;
};

}  // namespace qor
