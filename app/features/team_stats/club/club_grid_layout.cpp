/*
 * Places items in equal columns with a single routine, arrange(), which serves both measuring and
 * placing. heightForWidth() runs it without touching the items, and setGeometry() runs it again to
 * move them, so the height asked for and the rows laid out follow the same arithmetic.
 */
#include "app/features/team_stats/club/club_grid_layout.h"

#include <QWidget>

#include <algorithm>

namespace qor {

ClubGridLayout::ClubGridLayout(Columns columns, int horizontalGap, int verticalGap, QWidget* parent)
    : QLayout(parent), columns_(std::move(columns)), hGap_(horizontalGap), vGap_(verticalGap) {
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, and takeAt(0) returns null once the list is empty, which ends the
// loop.
ClubGridLayout::~ClubGridLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

// Never below 1, even with no callback set, because arrange() divides by the result.
int ClubGridLayout::columnsFor(int width) const {
  return std::max(1, columns_ ? columns_(width) : 1);
}

void ClubGridLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  invalidate();
}

QLayoutItem* ClubGridLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* ClubGridLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  invalidate();
  return items_.takeAt(index);
}

int ClubGridLayout::heightForWidth(int width) const {
  return arrange(QRect(0, 0, width, 0), false);
}

QSize ClubGridLayout::minimumSize() const {
  // Text gives no width of its own here: the page decides the width.
  return QSize(0, 0);
}

QSize ClubGridLayout::sizeHint() const {
  return QSize(320, heightForWidth(320));
}

void ClubGridLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int ClubGridLayout::arrange(const QRect& rect, bool apply) const {
  const int width = std::max(0, rect.width());
  const int columns = columnsFor(width);
  // With width 1000, 3 columns and a gap of 16, a cell is (1000 - 32) / 3 = 322; the 2 px left
  // over stay at the right.
  const int cell = std::max(0, (width - (columns - 1) * hGap_) / columns);
  int y = rect.y();
  int rowHeight = 0;
  int shown = 0;
  for (QLayoutItem* item : items_) {
    // An empty item uses up no cell: columns are counted from shown, so later items close the gap.
    if (item->isEmpty()) continue;
    const int column = shown % columns;
    if (column == 0 && shown > 0) {
      y += rowHeight + vGap_;
      rowHeight = 0;
    }
    const int height = item->hasHeightForWidth() ? item->heightForWidth(cell) : item->sizeHint().height();
    if (apply) item->setGeometry(QRect(rect.x() + column * (cell + hGap_), y, cell, height));
    rowHeight = std::max(rowHeight, height);
    ++shown;
  }
  return shown == 0 ? 0 : y + rowHeight - rect.y();
}

}  // namespace qor
