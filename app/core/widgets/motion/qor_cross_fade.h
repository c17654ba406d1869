#pragma once

#include "lib/ui/motion/animation.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <chrono>

namespace qor {

// The swap of one child of a host for the next: a picture of the old child
// fades out over the new one while the new one fades in, 150 ms by default.
// A swap may also slide: the new child comes in from a fraction of its width
// off its place while the old picture leaves the same way. Without motion,
// or when the old child was not on show, the next one simply shows.
//
//   fade.capture(old);   // before the old child hides
//   ... hide the old child, add and show the next ...
//   fade.start(next);    // or start(next, 0.06) to slide in from the right
class QorCrossFade {
 public:
  static constexpr std::chrono::milliseconds kDuration{150};

  // How a swap runs: its length, the curve of the incoming child (its
  // opacity and its way in), that of the outgoing picture, and whether the
  // outgoing picture fades over the incoming child or under it.
  struct Style {
    std::chrono::milliseconds duration = kDuration;
    CubicBezier in = CubicBezier::standard();
    CubicBezier out = CubicBezier::emphasizedAccelerate();
    bool outgoingOnTop = true;
  };

  // The overlay that shows the old picture lives in `host`, over its children
  // (or right under the incoming one).
  explicit QorCrossFade(QWidget* host);
  QorCrossFade(QWidget* host, Style style);
  ~QorCrossFade();
  QorCrossFade(const QorCrossFade&) = delete;
  QorCrossFade& operator=(const QorCrossFade&) = delete;

  // Takes the picture of `old` when a fade can run; true when it did.
  bool capture(QWidget* old);
  // Fades `next` in from the picture taken; without one it does nothing.
  // `shift`: where the next child starts, as a fraction of its width off its
  // place (positive to the right); the old picture leaves by that offset.
  void start(QWidget* next, double shift = 0);
  bool isRunning() const { return fade_.isRunning(); }

  // What shows now of the incoming child and of the outgoing picture: their
  // opacity (0..1) and their horizontal offset from their place in pixels.
  double incomingOpacity() const;
  double outgoingOpacity() const;
  double incomingOffset() const;
  double outgoingOffset() const;

 private:
  class Overlay;
  class Incoming;
  void onFrame();
  // Takes the fade's effect off the incoming child.
  void release();

  QWidget* host_;
  Style style_;
  Overlay* overlay_;
  QPixmap picture_;
  QPointer<QWidget> next_;
  double shift_ = 0;
  std::chrono::milliseconds duration_{0};
  Animation fade_;
};

}  // namespace qor
