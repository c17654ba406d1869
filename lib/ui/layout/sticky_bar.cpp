/*
 * Keeps a bar laid over a scroll area's viewport in step with a slot in the scrolled content.
 * Scrolling and the filtered events all lead to place(), which works everything out afresh from
 * the current geometry and so may be called at any time.
 */
#include "lib/ui/layout/sticky_bar.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace qor::ui {

StickyBar::StickyBar(QScrollArea* area, QWidget* slot, QWidget* bar)
    : QObject(area), area_(area), slot_(slot), bar_(bar) {
  bar_->setParent(area_->viewport());
  bar_->show();
  for (QWidget* w : {area_->viewport(), slot_.data(), bar_.data()}) w->installEventFilter(this);
  connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
  place();
}

// Measured in content coordinates, so scrolling does not change it. The slot must be a descendant
// of the area's widget for mapTo to work.
int StickyBar::pinOffset() const {
  if (!area_ || !slot_ || !area_->widget()) return 0;
  return slot_->mapTo(area_->widget(), QPoint(0, 0)).y();
}

bool StickyBar::isPinned() const {
  return area_ && area_->verticalScrollBar()->value() > pinOffset();
}

void StickyBar::setFillBelow(QWidget* below) {
  below_ = below;
  place();
}

void StickyBar::place() {
  if (!area_ || !slot_ || !bar_ || !area_->widget()) return;
  const int height = bar_->sizeHint().height();
  // Sizes are written only when they differ: each write can raise events that lead back to
  // place(), and the comparison ends that loop.
  if (slot_->height() != height) slot_->setFixedHeight(height);
  if (below_) {
    const int fill = std::max(0, area_->viewport()->height() - height);
    if (below_->minimumHeight() != fill) below_->setMinimumHeight(fill);
  }
  // With the slot at 200, a scroll value of 150 puts the bar at 50, and 260 would give -60, which
  // is held at 0.
  const int y = std::max(0, pinOffset() - area_->verticalScrollBar()->value());
  const QRect rect(0, y, area_->viewport()->width(), height);
  if (bar_->geometry() != rect) bar_->setGeometry(rect);
  bar_->raise();
}

bool StickyBar::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
      // The bar's own new height (LayoutRequest) resizes its slot too.
      if (watched != bar_ || event->type() == QEvent::LayoutRequest) place();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qor::ui
