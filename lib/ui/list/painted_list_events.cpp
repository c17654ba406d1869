// PaintedList's painting and input; the model bookkeeping is in painted_list.cpp.
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/motion/motion.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace qor::ui {

void PaintedList::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), style_.background);
  measureVisible();
  const auto [first, last] = visibleRange();
  if (first >= 0) {
    for (int i = first; i <= last; ++i) paintRow(painter, i, rowRect(i), false);
  }
  if (auto stuck = stuckHeader()) paintRow(painter, stuck->first, stuck->second, true);
  if (!columns_.empty()) paintTableHeader(painter);
}

void PaintedList::paintRow(QPainter& painter, int index, const QRect& rect, bool stuck) const {
  const ListRow* row = model_->row(index);
  ListRowState state;
  state.hovered = index == hovered_;
  state.selected = index == current_;
  state.focused = state.selected && hasFocus();
  state.stuck = stuck;
  state.style = &style_;
  state.columns = columns_.empty() ? nullptr : &visibleColumns_;
  if (stuck) {
    painter.fillRect(rect, style_.headerBackground);
  } else if (state.selected) {
    painter.fillRect(rect, style_.selected);
  } else if (state.hovered) {
    painter.fillRect(rect, style_.hover);
  }
  painter.save();
  painter.setFont(style_.font);
  painter.setPen(style_.text);
  row->paint(painter, rect, state);
  painter.restore();
  if (state.focused) {
    const int w = style_.focusRingWidth;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), style_.focusRing);
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), style_.focusRing);
    painter.fillRect(QRect(rect.left(), rect.top(), w, rect.height()), style_.focusRing);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), style_.focusRing);
  }
}

void PaintedList::paintTableHeader(QPainter& painter) const {
  const QRect band(0, 0, viewport()->width(), topInset());
  painter.fillRect(band, style_.headerBackground);
  painter.fillRect(QRect(0, band.bottom(), band.width(), 1), style_.divider);
  painter.setFont(style_.headerFont);
  painter.setPen(style_.headerText);
  const QFontMetrics metrics(style_.headerFont);
  for (const ColumnSlot& slot : visibleColumns_) {
    const TableColumn& column = columns_[size_t(slot.column)];
    const QRect cell(slot.x, 0, slot.width, band.height());
    painter.drawText(cell, int(column.alignment | Qt::AlignVCenter),
                     metrics.elidedText(column.title, Qt::ElideRight, slot.width));
  }
}

std::optional<std::pair<int, QRect>> PaintedList::stuckHeader() const {
  if (!sticky_ || headers_.empty() || !model_) return std::nullopt;
  const int first = visibleRange().first;
  if (first < 0) return std::nullopt;
  auto next = std::upper_bound(headers_.begin(), headers_.end(), first);
  if (next == headers_.begin()) return std::nullopt;
  const int header = *(next - 1);
  const QRect natural = rowRect(header);
  if (natural.top() >= topInset()) return std::nullopt;
  int top = topInset();
  // The next section's header pushes the stuck one up as it arrives.
  if (next != headers_.end()) top = std::min(top, rowRect(*next).top() - natural.height());
  return std::make_pair(header, QRect(0, top, natural.width(), natural.height()));
}

void PaintedList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  syncWidth();
  updateScrollRange();
}

void PaintedList::keyPressEvent(QKeyEvent* event) {
  if (!model_ || model_->count() == 0) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const int count = model_->count();
  const int page = std::max(1, viewport()->height() - topInset());
  auto pageFrom = [&](int direction) {
    const int from = current_ >= 0 ? heights_.offsetOf(current_) : scrollOffset();
    const int row = heights_.rowAt(std::clamp(from + direction * page, 0, std::max(0, heights_.total() - 1)));
    const int found = nextSelectable(row, direction);
    return found >= 0 ? found : nextSelectable(row, -direction);
  };
  int target = -2;
  switch (event->key()) {
    case Qt::Key_Up:
      target = current_ < 0 ? nextSelectable(0, 1) : nextSelectable(current_ - 1, -1);
      break;
    case Qt::Key_Down:
      target = current_ < 0 ? nextSelectable(0, 1) : nextSelectable(current_ + 1, 1);
      break;
    case Qt::Key_PageUp:
      target = pageFrom(-1);
      break;
    case Qt::Key_PageDown:
      target = pageFrom(1);
      break;
    case Qt::Key_Home:
      target = nextSelectable(0, 1);
      break;
    case Qt::Key_End:
      target = nextSelectable(count - 1, -1);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (current_ >= 0) Q_EMIT activated(current_);
      event->accept();
      return;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  if (target >= 0) setCurrentIndex(target);
  event->accept();
}

void PaintedList::mousePressEvent(QMouseEvent* event) {
  pressed_ = -1;
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const int index = indexAt(event->position().toPoint());
  if (!selectable(index)) return;
  pressed_ = index;
  setCurrentIndex(index);
}

void PaintedList::mouseReleaseEvent(QMouseEvent* event) {
  const int pressed = std::exchange(pressed_, -1);
  if (event->button() != Qt::LeftButton || pressed < 0) return;
  if (indexAt(event->position().toPoint()) == pressed) Q_EMIT activated(pressed);
}

void PaintedList::mouseMoveEvent(QMouseEvent* event) {
  const int index = indexAt(event->position().toPoint());
  setHovered(selectable(index) ? index : -1);
}

void PaintedList::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  if (bar->maximum() <= bar->minimum()) {
    // Everything is in view: the wheel scrolls whatever holds the list.
    event->ignore();
    return;
  }
  if (!event->pixelDelta().isNull()) {
    // A touchpad already sends smooth deltas.
    scroller_.stop();
    bar->setValue(bar->value() - event->pixelDelta().y());
    event->accept();
    return;
  }
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  const double from = scroller_.isRunning() ? scroller_.target() : bar->value();
  const double distance = steps * QApplication::wheelScrollLines() * bar->singleStep();
  const double target = std::clamp(from - distance, double(bar->minimum()), double(bar->maximum()));
  if (qorReduceMotion(this)) {
    scroller_.stop();
    bar->setValue(int(target));
  } else {
    scroller_.scrollTo(target, bar->value());
  }
  event->accept();
}

bool PaintedList::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) setHovered(-1);
  return QAbstractScrollArea::viewportEvent(event);
}

void PaintedList::scrollContentsBy(int, int) {
  viewport()->update();
  if (QAccessible::isActive()) {
    // The accessible children are the rows in view: they just changed.
    QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&changed);
  }
  if (viewport()->underMouse()) {
    const int index = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
    setHovered(selectable(index) ? index : -1);
  }
}

void PaintedList::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
    if (styleFromPalette_) style_ = ListStyle::fromPalette(palette(), font());
    heights_.setWidth(-1);
    syncWidth();
    viewport()->update();
  }
}

void PaintedList::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  updateRow(current_);
  notifyAccessibleFocus();
}

void PaintedList::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  updateRow(current_);
}

}  // namespace qor::ui
