#pragma once

#include <QLayout>
#include <QList>

#include <functional>

namespace qor::ui {

// A grid of equal-width columns whose count follows the width: as many
// columns as fit at `minimumColumnWidth` each (at least one, at most
// `maximumColumns` when set), filled row by row. The columns share the width
// exactly (leftover pixels go to the first columns). A row is as tall as its
// tallest cell at the column width (height for width), and every cell of the
// row gets that height, so cards in a row line up (a cell that cannot grow
// sits at the top of its row unless it has an alignment).
class TileGridLayout : public QLayout {
 public:
  explicit TileGridLayout(QWidget* parent = nullptr);
  ~TileGridLayout() override;

  void setMinimumColumnWidth(int width);
  int minimumColumnWidth() const { return minColumnWidth_; }
  // Zero for no limit.
  void setMaximumColumns(int columns);
  void setSpacings(int horizontal, int vertical);
  // The column count at a content width, in place of the minimum column
  // width, where the page decides it (three from 1000 px, one on a compact
  // window). With a rule the grid asks for no width of its own.
  using ColumnsRule = std::function<int(int width)>;
  void setColumnsRule(ColumnsRule rule);
  // Off: each cell keeps its own height at the top of its row.
  void setCellsFillRow(bool fill);

  // The number of columns at a content width (margins excluded).
  int columnsFor(int width) const;

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  int arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
  int minColumnWidth_ = 200;
  int maxColumns_ = 0;
  int hSpacing_ = 0;
  int vSpacing_ = 0;
  ColumnsRule columnsRule_;
  bool cellsFillRow_ = true;
};

}  // namespace qor::ui
