/*
 * Breaks the non-empty items into lines and gets the layout's height from the same pass that
 * places them. heightForWidth runs arrange as a dry run and setGeometry runs it for real, so the
 * height a parent is told matches the lines it then gets at that width. Adding or taking an item,
 * or changing the spacings, invalidates the layout so that Qt measures again. The layout owns its
 * items until takeAt hands one to the caller.
 */
#include "lib/ui/layout/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace qor::ui {

namespace {
// A height-for-width item must be asked at the width it will get, as its sizeHint height may
// belong to another width.
int itemHeight(const QLayoutItem* item, int width) {
  if (item->hasHeightForWidth()) return item->heightForWidth(width);
  return item->sizeHint().height();
}
}  // namespace

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::setSpacings(int horizontal, int vertical) {
  hSpacing_ = horizontal;
  vSpacing_ = vertical;
  invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* item = items_.takeAt(index);
  invalidate();
  return item;
}

int FlowLayout::heightForWidth(int width) const {
  return arrange(QRect(0, 0, width, 0), false);
}

// As wide as the widest minimum, because any item can have a line to itself. The height covers one
// item only; the wrapped height comes from heightForWidth.
QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) {
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  }
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  // The preferred size is everything on one line.
  int width = 0;
  int height = 0;
  bool first = true;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    width += hint.width() + (first ? 0 : hSpacing_);
    height = std::max(height, hint.height());
    first = false;
  }
  const QMargins m = contentsMargins();
  return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int lineWidth = std::max(0, area.width());
  int x = area.x();
  int y = area.y();
  int lineHeight = 0;
  bool lineEmpty = true;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const int w = std::min(item->sizeHint().width(), lineWidth);
    // The first item of a line never breaks, so one as wide as the line leaves no blank line above
    // it. With a line of 100, spacing 8 and three items of 40, the second ends at 88 and the third
    // would end at 136, so it wraps.
    if (!lineEmpty && x + hSpacing_ + w > area.x() + lineWidth) {
      y += lineHeight + vSpacing_;
      x = area.x();
      lineHeight = 0;
      lineEmpty = true;
    }
    if (!lineEmpty) x += hSpacing_;
    const int h = itemHeight(item, w);
    if (apply) item->setGeometry(QRect(x, y, w, h));
    x += w;
    lineHeight = std::max(lineHeight, h);
    lineEmpty = false;
  }
  const QMargins m = contentsMargins();
  // y is still the top of the last line, so that line's height is added here. With no visible item
  // only the margins remain.
  return y + lineHeight - area.y() + m.top() + m.bottom();
}

}  // namespace qor::ui
