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
#include <utility>

namespace qor::ui {

// Paints back to front: rows, then the stuck section header, then the table header, which covers
// whatever has scrolled beneath it.
void PaintedList::paintEvent(QPaintEvent* event) {
  // Only what needs repainting is drawn: inside a page's scroll area Qt asks
  // for the strip a scroll uncovered, not for the whole (tall) viewport.
  const QRect exposed = event->rect().intersected(viewport()->rect());
  QPainter painter(viewport());
  painter.fillRect(exposed, style_.background);
  // Measuring comes first because a newly measured height moves the offsets of the rows below, and
  // both rowsToPaint() and rowRect() read those offsets.
  measureRows(exposed);
  for (const int i : rowsToPaint(exposed)) paintRow(painter, i, rowRect(i), false);
  if (auto stuck = stuckHeader(); stuck && stuck->second.intersects(exposed))
    paintRow(painter, stuck->first, stuck->second, true);
  if (!columns_.empty() && exposed.top() < topInset()) paintTableHeader(painter);
}

// Gives the rows to paint in ascending order: those whose resting place is exposed, plus moving
// rows whose shifted rectangle is.
std::vector<int> PaintedList::rowsToPaint(const QRect& exposed) {
  std::vector<int> rows;
  if (!model_ || heights_.count() == 0 || exposed.isEmpty()) return rows;
  int first = -1;
  // Together with first = -1 this is an empty range, so the test on moving rows below matches
  // nothing when no resting row is exposed.
  int last = -2;
  const int from = std::max(exposed.top(), topInset());
  // From viewport to content coordinates: with an inset of 30, a scroll offset of 100 and an
  // exposed top of 50, this is 120.
  const int top = from - topInset() + scrollOffset();
  // rowAt() clamps to the last row, so without the check against total() a strip below the content
  // would bring that row in.
  if (exposed.bottom() >= from && top < heights_.total()) {
    first = heights_.rowAt(top);
    last = heights_.rowAt(exposed.bottom() - topInset() + scrollOffset());
    rows.reserve(size_t(last - first + 1));
    for (int i = first; i <= last; ++i) rows.push_back(i);
  }
  // Rows on their way elsewhere are painted where they are just now; those
  // that came to rest are no longer looked at.
  bool added = false;
  std::erase_if(moving_, [&](int i) {
    const QPoint offset = model_->row(i)->paintOffset();
    if (offset.isNull()) return true;
    // Already in the list from the loop above; adding it again would paint it twice.
    if (i >= first && i <= last) return false;
    if (!heights_.isMeasured(i)) heights_.setMeasured(i, measure(i, heights_.width()));
    if (rowRect(i).translated(offset).intersects(exposed)) {
      rows.push_back(i);
      added = true;
    }
    return false;
  });
  // Moving rows were appended at the end. Sorting restores index order, so where rows overlap the
  // later one is painted on top.
  if (added) std::sort(rows.begin(), rows.end());
  return rows;
}

void PaintedList::paintRow(QPainter& painter, int index, const QRect& placed, bool stuck) const {
  const ListRow* row = model_->row(index);
  // A stuck header is drawn exactly where stuckHeader() put it; other rows are shifted by their
  // current motion offset.
  const QRect rect = stuck ? placed : placed.translated(row->paintOffset());
  ListRowState state;
  state.hovered = index == hovered_;
  state.selected = index == current_;
  state.focused = state.selected && hasFocus();
  state.stuck = stuck;
  state.style = &style_;
  state.columns = columns_.empty() ? nullptr : &visibleColumns_;
  // The order matters: a stuck header keeps its own background even when it is also current or
  // hovered.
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
  const double presence = model_->presence(index);
  if (presence < 1) {
    // A leaving row keeps its full height and fades, clipped from the
    // bottom up to what is left of it.
    if (presence <= 0 || rect.height() <= 0) {
      painter.restore();
      return;
    }
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setOpacity(presence);
    // The row is laid out at its full height rather than at rect's: if 10 pixels remain of a 40
    // pixel row, it paints all 40 and the clip shows the top 10.
    row->paint(painter, QRect(rect.topLeft(), QSize(rect.width(), row->height(heights_.width()))), state);
  } else {
    row->paint(painter, rect, state);
  }
  painter.restore();
  // Drawn after restore(), so the ring is neither faded nor clipped. QRect's right() and bottom()
  // are the last pixel inside, hence the + 1: for x 0 to 99 and a width of 2, the right strip
  // covers 98 and 99.
  if (state.focused) {
    const int w = style_.focusRingWidth;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), style_.focusRing);
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), style_.focusRing);
    painter.fillRect(QRect(rect.left(), rect.top(), w, rect.height()), style_.focusRing);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), style_.focusRing);
  }
}

std::optional<std::pair<int, QRect>> PaintedList::stuckHeader() const {
  if (!sticky_ || headers_.empty() || !model_) return std::nullopt;
  const int first = visibleRange().first;
  if (first < 0) return std::nullopt;
  // headers_ must be in ascending order for this search. With headers 0, 10 and 20 and row 12
  // first in view, next is 20 and the section's own header is 10.
  auto next = std::upper_bound(headers_.begin(), headers_.end(), first);
  if (next == headers_.begin()) return std::nullopt;
  const int header = *(next - 1);
  const QRect natural = rowRect(header);
  // The header is still at or below the top edge in its natural place, so nothing needs to stick.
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
  // The table header is asked first: while one of its cells has focus, Left and Right move between
  // columns instead of scrolling sideways.
  if (headerKeyPress(event)) return;
  if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && horizontalScrollBar()->maximum() > 0) {
    scrollSideways((event->key() == Qt::Key_Left ? -1 : 1) * horizontalScrollBar()->singleStep());
    event->accept();
    return;
  }
  if (!model_ || model_->count() == 0) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const int count = model_->count();
  const int page = std::max(1, viewport()->height() - topInset());
  // Goes one viewport height, less the table header, from the current row or, without one, from
  // the scroll position. If the search for a selectable row finds none in that direction it turns
  // back, so a section header at the very end does not block the key.
  auto pageFrom = [&](int direction) {
    const int from = current_ >= 0 ? heights_.offsetOf(current_) : scrollOffset();
    const int row = heights_.rowAt(std::clamp(from + direction * page, 0, std::max(0, heights_.total() - 1)));
    const int found = nextSelectable(row, direction);
    return found >= 0 ? found : nextSelectable(row, -direction);
  };
  int target = -2;
  switch (event->key()) {
    case Qt::Key_Up:
      // Up on the first selectable row moves into the table header. When enterHeader() finds no
      // sortable column it returns false and the key is handled as usual.
      if (current_ >= 0 && current_ == nextSelectable(0, 1) && enterHeader()) {
        event->accept();
        return;
      }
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
  // A negative target means there is no row to go to: the selection stays, but the key is still
  // accepted and does not reach the parent.
  if (target >= 0) setCurrentIndex(target);
  event->accept();
}

void PaintedList::mousePressEvent(QMouseEvent* event) {
  // Any new press, whatever the button, cancels a click in progress.
  pressed_ = -1;
  headerPressed_ = -1;
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  // A press on a column of the table header ends here even if the column is not sortable, so it
  // never selects a row.
  if (const int column = headerColumnAt(event->position().toPoint()); column >= 0) {
    if (sortable(column)) headerPressed_ = column;
    return;
  }
  setHeaderFocus(-1);
  const int index = indexAt(event->position().toPoint());
  if (!selectable(index)) return;
  pressed_ = index;
  // Selection follows the press; activation waits for mouseReleaseEvent() and needs the release to
  // be over the same row.
  setCurrentIndex(index);
}

void PaintedList::mouseReleaseEvent(QMouseEvent* event) {
  // std::exchange() clears the remembered press before any test or signal, so one press leads to
  // at most one click.
  const int header = std::exchange(headerPressed_, -1);
  if (event->button() == Qt::LeftButton && header >= 0) {
    if (headerColumnAt(event->position().toPoint()) == header) Q_EMIT sortRequested(header);
    return;
  }
  const int pressed = std::exchange(pressed_, -1);
  if (event->button() != Qt::LeftButton || pressed < 0) return;
  if (indexAt(event->position().toPoint()) == pressed) Q_EMIT activated(pressed);
}

void PaintedList::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int index = indexAt(pos);
  setHovered(selectable(index) ? index : -1);
  if (sortable(headerColumnAt(pos))) {
    viewport()->setCursor(Qt::PointingHandCursor);
  } else {
    viewport()->unsetCursor();
  }
}

void PaintedList::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  const bool sidewaysWheel =
      event->angleDelta().x() != 0 || event->pixelDelta().x() != 0 || (event->modifiers() & Qt::ShiftModifier);
  // Without a horizontal range, a sideways wheel falls through to the vertical handling below.
  if (sidewaysWheel && horizontalScrollBar()->maximum() > 0) {
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    int delta = pixels.x() != 0 ? -pixels.x() : (pixels.y() != 0 ? -pixels.y() : 0);
    if (delta == 0) {
      const int steps = angle.x() != 0 ? angle.x() : angle.y();
      // Qt counts 120 units to a wheel notch. Multiplying before dividing keeps partial notches:
      // 60 units at a single step of 20 scroll by 10.
      delta = -steps * horizontalScrollBar()->singleStep() / 120;
    }
    scrollSideways(delta);
    event->accept();
    return;
  }
  if (bar->maximum() <= bar->minimum()) {
    // Everything is in view: the wheel scrolls whatever holds the list.
    event->ignore();
    return;
  }
  // The animation is stopped first, since it would otherwise keep heading for its old target.
  if (!event->pixelDelta().isNull()) {
    // A touchpad already sends smooth deltas.
    scroller_.stop();
    bar->setValue(bar->value() - event->pixelDelta().y());
    event->accept();
    return;
  }
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  // While an animation runs, a new notch adds to its target, so quick notches add up. With 3 lines
  // of 20 pixels, a notch down at 100 aims for 160; a second one at 120 aims for 220, not 180.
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
  if (headerEvent(event)) return true;
  return QAbstractScrollArea::viewportEvent(event);
}

void PaintedList::scrollContentsBy(int, int) {
  // The whole viewport is repainted because the table header and the stuck header do not move
  // along with the rows.
  viewport()->update();
  if (QAccessible::isActive()) {
    // The accessible children are the rows in view: they just changed.
    QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&changed);
  }
  // Rows move under a resting pointer without a mouse move event, so the hovered row is looked up
  // again.
  if (viewport()->underMouse()) {
    const int index = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
    setHovered(selectable(index) ? index : -1);
  }
}

void PaintedList::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
    if (styleFromPalette_) style_ = ListStyle::fromPalette(palette(), font());
    // setWidth() ignores an unchanged width, so passing -1 makes it forget every measured height
    // although the viewport is as wide as before.
    heights_.setWidth(-1);
    syncWidth();
    viewport()->update();
  }
}

void PaintedList::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // paintRow() draws the focus ring only while the list has focus, so the current row is repainted
  // here and in focusOutEvent().
  updateRow(current_);
  notifyAccessibleFocus();
}

void PaintedList::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // Header focus ends with the list's focus, so keys act on the rows when focus returns.
  setHeaderFocus(-1);
  updateRow(current_);
}

}  // namespace qor::ui
