/*
 * Places the non-empty items in equal columns, row by row, and derives the layout's height from
 * the same pass. columnsFor picks the count, from the rule if there is one and otherwise from the
 * minimum column width. heightForWidth and sizeHint measure through arrange without moving
 * anything, and setGeometry runs it again to place the cells. Each setter invalidates the layout,
 * since all of them can change the result.
 */
#include "lib/ui/layout/tile_grid_layout.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace qor::ui {

namespace {
// Raised to the minimum height, because a height-for-width answer may be smaller than what the
// item accepts.
int cellHeight(const QLayoutItem* item, int width) {
  const int h = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
  return std::max(h, item->minimumSize().height());
}
}  // namespace

TileGridLayout::TileGridLayout(QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
}

TileGridLayout::~TileGridLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

// At least 1, which keeps the divisor in columnsFor above zero when the spacing is not negative.
void TileGridLayout::setMinimumColumnWidth(int width) {
  minColumnWidth_ = std::max(1, width);
  invalidate();
}

void TileGridLayout::setMaximumColumns(int columns) {
  maxColumns_ = std::max(0, columns);
  invalidate();
}

void TileGridLayout::setSpacings(int horizontal, int vertical) {
  hSpacing_ = horizontal;
  vSpacing_ = vertical;
  invalidate();
}

void TileGridLayout::setColumnsRule(ColumnsRule rule) {
  columnsRule_ = std::move(rule);
  invalidate();
}

void TileGridLayout::setCellsFillRow(bool fill) {
  cellsFillRow_ = fill;
  invalidate();
}

int TileGridLayout::columnsFor(int width) const {
  // A rule overrides both the minimum column width and the maximum count; only the floor of one
  // column still holds.
  if (columnsRule_) return std::max(1, columnsRule_(width));
  // n columns need n widths and n - 1 gaps, so adding one gap to the width makes this a plain
  // division. For width 1000, minimum 240 and gap 16 it is 1016 / 256, so 3 columns.
  int columns = std::max(1, (width + hSpacing_) / (minColumnWidth_ + hSpacing_));
  if (maxColumns_ > 0) columns = std::min(columns, maxColumns_);
  return columns;
}

void TileGridLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  invalidate();
}

QLayoutItem* TileGridLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* TileGridLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* item = items_.takeAt(index);
  invalidate();
  return item;
}

int TileGridLayout::heightForWidth(int width) const {
  return arrange(QRect(0, 0, width, 0), false);
}

QSize TileGridLayout::minimumSize() const {
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (!item->isEmpty()) height = std::max(height, item->minimumSize().height());
  }
  const QMargins m = contentsMargins();
  // Room for a single column, and for the tallest single cell rather than all rows.
  return QSize((columnsRule_ ? 0 : minColumnWidth_) + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize TileGridLayout::sizeHint() const {
  const QMargins m = contentsMargins();
  // A ruled grid has no width of its own: a narrow window's, one column.
  if (columnsRule_) return QSize(320, heightForWidth(320));
  // Without a maximum, two columns are assumed: at the default 200 px and a gap of 16 that is 416
  // px plus margins.
  const int columns = maxColumns_ > 0 ? maxColumns_ : 2;
  const int width = columns * minColumnWidth_ + (columns - 1) * hSpacing_;
  return QSize(width + m.left() + m.right(), heightForWidth(width + m.left() + m.right()));
}

void TileGridLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int TileGridLayout::arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int width = std::max(0, area.width());
  const int columns = columnsFor(width);
  const int free = std::max(0, width - (columns - 1) * hSpacing_);
  std::vector<int> colX(columns), colW(columns);
  for (int c = 0, x = area.x(); c < columns; ++c) {
    // Width 1000 with three columns and gaps of 16 leaves 968, which gives 323, 323 and 322.
    colW[c] = free / columns + (c < free % columns ? 1 : 0);
    colX[c] = x;
    x += colW[c] + hSpacing_;
  }

  // Empty items are dropped before cells are numbered, so a hidden widget leaves no hole in its
  // row.
  std::vector<QLayoutItem*> visible;
  for (QLayoutItem* item : items_) {
    if (!item->isEmpty()) visible.push_back(item);
  }
  int y = area.y();
  for (size_t start = 0; start < visible.size(); start += columns) {
    const size_t end = std::min(visible.size(), start + columns);
    int rowHeight = 0;
    // The whole row is measured before a cell is placed, since its height depends on the tallest
    // one.
    for (size_t i = start; i < end; ++i) rowHeight = std::max(rowHeight, cellHeight(visible[i], colW[i - start]));
    if (apply) {
      for (size_t i = start; i < end; ++i) {
        const int c = int(i - start);
        // A cell that cannot grow to the row's height sits at its top unless told otherwise.
        QLayoutItem* item = visible[i];
        // An aligned item gets the full row height, so that it can align itself within it; others
        // stop at their maximum height.
        const int h = !cellsFillRow_ ? cellHeight(item, colW[c])
                      : item->alignment() ? rowHeight
                                          : std::min(rowHeight, item->maximumSize().height());
        item->setGeometry(QRect(colX[c], y, colW[c], h));
      }
    }
    // The gap goes between rows only, so none is counted after the last.
    y += rowHeight + (end < visible.size() ? vSpacing_ : 0);
  }
  const QMargins m = contentsMargins();
  return y - area.y() + m.top() + m.bottom();
}

}  // namespace qor::ui
