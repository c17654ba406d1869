#pragma once

#include "lib/ui/list/list_row.h"

#include <QString>

#include <vector>

namespace qor::ui {

// One column of the painted list's table form.
struct TableColumn {
  QString title;
  int minWidth = 80;
  // Columns of lower priority drop first when the width is too small for all
  // of them; among equals the rightmost drops first. The last column standing stays.
  int priority = 0;
  // Share of the width left over once every shown column has its minimum.
  int stretch = 0;
  Qt::Alignment alignment = Qt::AlignLeft;
  // The header cell is a button that asks the list's owner to sort by this column.
  bool sortable = false;
};

// The columns that fit `width` (padding on both sides, `gap` between columns),
// in their original order, with their x (from the row's left) and width.
// The left-over width goes to the stretching columns by share (to the last
// shown column when none stretches), rounding remainders to the last of them.
std::vector<ColumnSlot> layoutTableColumns(const std::vector<TableColumn>& columns, int width, int padding, int gap);

}  // namespace qor::ui
