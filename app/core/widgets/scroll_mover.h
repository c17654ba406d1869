#pragma once

#include "lib/ui/motion/animation.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace qor {

class QorKeptScrollArea;

// Scrolls a page to a place over 250 ms, or at once without motion. The
// place is read on every frame: texts above it may still settle their
// heights after it opened. A page that scrolls to one of its parts (a
// section opened by a link, a deep-linked row) keeps one of these.
class ScrollMover : public QObject {
 public:
  static constexpr std::chrono::milliseconds kDuration{250};

  explicit ScrollMover(QorKeptScrollArea* area);

  // Heads for the place `target` gives (a position of the scroll area's
  // content), clamped to what the scroll bar can reach.
  void to(std::function<int()> target);
  // The place once more, for a layout that settled after the move.
  void settle();
  bool isMoving() const { return move_.isRunning(); }

 private:
  void land();
  int clamped(int y) const;
  void step();

  QorKeptScrollArea* area_;
  Animation move_;
  std::function<int()> target_;
  int start_ = 0;
};

}  // namespace qor
