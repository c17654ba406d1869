/*
 * Turns mouse, keyboard and tooltip input on one painted surface into actions on laid-out
 * rectangles. A subclass supplies the items through layoutItems, and relayout swaps the whole
 * list, for instance on a resize or a palette or font change. Between events the canvas remembers
 * keys, not pointers, since a relayout makes the old pointers invalid. A left press arms a tap
 * and, on a drag surface, a hold timer; movement, release or the timer then decides between tap,
 * drag and nothing.
 */
#include "app/core/widgets/grid_canvas.h"

#include "app/core/widgets/grid_canvas_accessible.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/plain_tool_tip.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

namespace qor {

GridCanvas::GridCanvas(QWidget* parent) : QWidget(parent) {
  installGridCanvasAccessibility();
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);  // the hand over what takes a tap
}

GridCanvas::~GridCanvas() = default;

// The result points into items_ and is good until the next relayout. If two items share a key, the
// first one wins.
const GridItem* GridCanvas::item(const QString& key) const {
  for (const GridItem& it : items_)
    if (it.key == key) return &it;
  return nullptr;
}

std::optional<QRect> GridCanvas::itemRect(const QString& key) const {
  if (const GridItem* it = item(key)) return it->rect;
  return std::nullopt;
}

const GridItem* GridCanvas::itemAt(const QPoint& pos) const {
  // Items later in the list count as on top, so the search runs backwards: a card listed after its
  // slot is found first. Items with neither a tap nor a drag surface let the point through to what
  // lies below.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if ((it->onTap || it->dragSurface) && it->rect.contains(pos)) return &*it;
  return nullptr;
}

QString GridCanvas::toolTipAt(const QPoint& pos) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (!it->tooltip.isEmpty() && it->rect.contains(pos)) return it->tooltip;
  return {};
}

bool GridCanvas::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // Tooltips hold names and reasons from outside: plain text, and hidden off an item.
    showPlainToolTip(help->globalPos(), toolTipAt(help->pos()), this);
    return true;
  }
  return QWidget::event(event);
}

std::vector<const GridItem*> GridCanvas::announced() const {
  std::vector<const GridItem*> out;
  for (const GridItem& it : items_)
    if (!it.label.isEmpty()) out.push_back(&it);
  return out;
}

void GridCanvas::pressItem(const QString& key) {
  const GridItem* it = item(key);
  if (!it || !it->onTap) return;
  const auto tap = it->onTap;  // the tap may lay the items out again
  tap();
}

void GridCanvas::relayout() {
  items_ = layoutItems();
  update();
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void GridCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void GridCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint pos = event->position().toPoint();
  const GridItem* hit = itemAt(pos);
  pressing_ = hit != nullptr;
  dragging_ = false;
  pressedKey_ = hit ? hit->key : QString();
  pressAt_ = pos;
  longPress_ = TimerHandle();
  // A long press starts a drag only on the hour slot itself, never on a card over it.
  if (hit && hit->dragSurface) {
    longPress_ = clock().singleShot(std::chrono::milliseconds(kLongPressMs), [this] {
      // The slot is looked up again by key because the items may have been laid out anew during
      // the hold, and it may be gone.
      const GridItem* slot = item(pressedKey_);
      if (!pressing_ || !slot) return;
      dragging_ = true;
      // dragStarted may lay the items out again, which would leave slot dangling, so it gets a
      // copy.
      const GridItem copy = *slot;
      dragStarted(copy);
    });
  }
}

void GridCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (dragging_) {
    dragMoved(pos);
    return;
  }
  // The distance is |dx| + |dy|: a move of (5, 3) gives 8 and keeps the press, while (5, 4) gives
  // 9 and ends it.
  if (pressing_ && (pos - pressAt_).manhattanLength() > 8) {
    pressing_ = false;
    longPress_ = TimerHandle();
  }
  if (!(event->buttons() & Qt::LeftButton)) {
    const GridItem* hit = itemAt(pos);
    setCursor(hit && hit->onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  QWidget::mouseMoveEvent(event);
}

void GridCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  longPress_ = TimerHandle();
  const bool wasPressing = pressing_;
  pressing_ = false;
  if (dragging_) {
    dragging_ = false;
    dragEnded();
    return;
  }
  if (!wasPressing) return;
  const GridItem* hit = itemAt(event->position().toPoint());
  if (hit && hit->key == pressedKey_ && hit->onTap) {
    const auto tap = hit->onTap;
    tap();
  }
}

void GridCanvas::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      moveFocus(-1);
      return;
    case Qt::Key_Right:
    case Qt::Key_Down:
      moveFocus(1);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (!focusKey_.isEmpty()) {
        pressItem(focusKey_);
        return;
      }
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void GridCanvas::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // focusKey_ is kept, so the ring comes back on the same item when the focus returns.
  update();
}

void GridCanvas::moveFocus(int step) {
  const auto list = announced();
  if (list.empty()) return;
  int at = -1;
  for (int i = 0; i < int(list.size()); ++i)
    if (list[size_t(i)]->key == focusKey_) at = i;
  // With no current item, or one no longer announced, a forward step starts at the first and a
  // backward step at the last. Otherwise the step stops at the ends without wrapping: with five
  // items, 4 + 1 stays 4.
  at = at < 0 ? (step > 0 ? 0 : int(list.size()) - 1) : std::clamp(at + step, 0, int(list.size()) - 1);
  focusKey_ = list[size_t(at)]->key;
  // Keep the item in view inside the page's scroll area.
  const QRect rect = list[size_t(at)]->rect;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      auto* scroll = qobject_cast<QScrollArea*>(area);
      if (scroll && scroll->widget() && (scroll->widget() == this || scroll->widget()->isAncestorOf(this))) {
        // The vertical margin reaches from the centre past the item's edge: a height of 40 gives
        // 28, so about 8 px show beyond top and bottom where the viewport is tall enough.
        const QPoint centre = mapTo(scroll->widget(), rect.center());
        scroll->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + 8);
      }
      break;
    }
  update();
  if (QAccessible::isActive()) {
    QAccessibleEvent focus(this, QAccessible::Focus);
    // The child number is the index in announced(), the list the accessible children follow.
    focus.setChild(at);
    QAccessible::updateAccessibility(&focus);
  }
}

void GridCanvas::paintFocusRing(QPainter& painter) const {
  if (!hasFocus() || focusKey_.isEmpty()) return;
  const GridItem* it = item(focusKey_);
  if (!it) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The caller's clip and opacity could cut or fade the ring; save and restore hand them back
  // unchanged.
  painter.setClipping(false);
  painter.setOpacity(1);
  painter.setPen(QPen(QorColors::accent(), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(it->rect).adjusted(1, 1, -1, -1), 4, 4);
  painter.restore();
}

void GridCanvas::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) relayout();
}

}  // namespace qor
