#include "app/core/widgets/scroll_mover.h"

#include "app/core/widgets/kept_scroll_area.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/motion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace qor {

ScrollMover::ScrollMover(QorKeptScrollArea* area) : QObject(area), area_(area), move_(area, [this] { step(); }) {}

void ScrollMover::to(std::function<int()> target) {
  target_ = std::move(target);
  start_ = area_->verticalScrollBar()->value();
  if (!qorAnimate(area_)) {
    move_.stop();
    land();
    return;
  }
  move_.start(kDuration, CubicBezier::standard());
}

void ScrollMover::settle() {
  if (target_ && !move_.isRunning()) land();
}

// Without a move to follow it, the place is read once its layout has
// settled: the heights above it are worked out first (wrapped texts take a
// few layout passes to find theirs).
void ScrollMover::land() {
  for (int pass = 0; pass < 4; ++pass) {
    const int before = target_();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (target_() == before) break;
  }
  area_->verticalScrollBar()->setValue(clamped(target_()));
}

int ScrollMover::clamped(int y) const {
  QScrollBar* bar = area_->verticalScrollBar();
  return std::clamp(y, bar->minimum(), bar->maximum());
}

void ScrollMover::step() {
  if (!target_) return;
  const double t = move_.isRunning() ? move_.progress() : 1.0;
  area_->verticalScrollBar()->setValue(int(std::lround(start_ + (clamped(target_()) - start_) * t)));
}

}  // namespace qor
