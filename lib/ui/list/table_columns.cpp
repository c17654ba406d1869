/*
 * Picks which columns of a table row fit a width and places them from left to right. Columns are
 * dropped until the minimum widths, gaps and padding fit; what is left over is then shared out and
 * turned into x positions. Both passes work on indices into the caller's list, so a slot still
 * names its original column.
 */
#include "lib/ui/list/table_columns.h"

#include <algorithm>

namespace qor::ui {

std::vector<ColumnSlot> layoutTableColumns(const std::vector<TableColumn>& columns, int width, int padding, int gap) {
  std::vector<int> shown;
  for (int i = 0; i < int(columns.size()); ++i) shown.push_back(i);
  auto needed = [&] {
    int sum = 2 * padding + std::max(0, int(shown.size()) - 1) * gap;
    for (int i : shown) sum += columns[size_t(i)].minWidth;
    return sum;
  };
  while (shown.size() > 1 && needed() > width) {
    auto drop = shown.begin();
    for (auto it = shown.begin(); it != shown.end(); ++it) {
      if (columns[size_t(*it)].priority <= columns[size_t(*drop)].priority) drop = it;
    }
    shown.erase(drop);
  }
  if (shown.empty()) return {};

  // Zero when even the last column's minimum exceeds the width; that column then keeps its
  // minimum.
  const int extra = std::max(0, width - needed());
  int shares = 0;
  for (int i : shown) shares += std::max(0, columns[size_t(i)].stretch);
  std::vector<int> widths;
  int given = 0;
  int lastStretching = shares > 0 ? -1 : int(shown.size()) - 1;
  for (size_t k = 0; k < shown.size(); ++k) {
    const TableColumn& c = columns[size_t(shown[k])];
    int w = c.minWidth;
    if (shares > 0 && c.stretch > 0) {
      // Division rounds down: 100 px over stretches 1 and 2 gives 33 and 66, and the last pixel is
      // added after the loop.
      const int add = extra * c.stretch / shares;
      w += add;
      given += add;
      lastStretching = int(k);
    }
    widths.push_back(w);
  }
  widths[size_t(lastStretching)] += extra - given;

  std::vector<ColumnSlot> placed;
  int x = padding;
  for (size_t k = 0; k < shown.size(); ++k) {
    placed.push_back({shown[k], x, widths[k], columns[size_t(shown[k])].alignment});
    x += widths[k] + gap;
  }
  return placed;
}

}  // namespace qor::ui
