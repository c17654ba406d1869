#pragma once

#include "lib/ui/list/list_style.h"
#include "lib/ui/list/table_columns.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace qor {

// What the loading form of an adaptive table is built from.
struct AdaptiveTableLoadingSpec {
  bool compact = false;
  int placeholders = 6;
  QString label = QStringLiteral("Loading");
  bool shrinkWrap = false;
  // The wide form: the chosen columns as the painted table lays them out,
  // each one's fixed width (none for a flex column), and the table's sizes.
  std::vector<ui::TableColumn> columns;
  std::vector<std::optional<int>> fixedWidths;
  ui::ListStyle style;
  int sortColumn = -1;
  bool descending = false;
  int rowHeight = 52;
  int inset = 16;
  int minContentWidth = 0;
};

// The adaptive table while its rows load. Compact: skeleton cards (a 32 px
// round shape and two lines each). Wider: the table's own header strip and
// divider over placeholder rows of the row height, a bar 12 px high per
// column aligned like its cells (0.6 of a fixed column's width, a cycling
// share of a flex column's), all in one shimmering block that assistive
// technology reads as `label`. It scrolls sideways like the table when the
// columns are kept in too short a width; it never scrolls vertically.
class AdaptiveTableLoading : public QWidget {
  Q_OBJECT
 public:
  explicit AdaptiveTableLoading(AdaptiveTableLoadingSpec spec, QWidget* parent = nullptr);

  // The share of a flex column's width that row `row`, column `column` (of the chosen ones) fills.
  static qreal flexBarShare(int row, int column);

  bool hasHeightForWidth() const override { return spec_.shrinkWrap; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 private:
  AdaptiveTableLoadingSpec spec_;
};

}  // namespace qor
