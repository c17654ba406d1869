#pragma once

#include "lib/ui/list/list_row.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qor {

namespace ui {
class ListModel;
class PaintedList;
}  // namespace ui

// One column of an adaptive table. A column without a width shares what is
// left by its flex and counts as 120 px when widths are added up. Priority 0
// is always shown; the others in ascending priority while they fit.
struct AdaptiveColumn {
  QString label;
  std::optional<int> width;
  int flex = 1;
  int priority = 0;
  Qt::Alignment alignment = Qt::AlignLeft;
  QString sortKey;  // empty: the column does not sort
};

// The sum of the columns' widths, 120 for a column without one.
int adaptiveMinTotalWidth(const QList<AdaptiveColumn>& columns);
// The columns to show in `available` px: by ascending priority (declared
// order among equals), priority 0 always, any other while the running total
// plus its width fits (a later, narrower one may still fit); declared order.
QList<int> adaptiveVisibleColumns(const QList<AdaptiveColumn>& columns, int available);
// floor((width + gap) / (minTile + gap)) within [1, maxColumns]; 1 for a width or tile that is not positive.
int responsiveGridColumnsFor(int maxColumns, int width, int minTile, int gap);

// A list of records as a table (the kit's painted table, the columns chosen
// for the width) on medium and expanded areas and as cards on compact ones,
// with an empty text. Object names: "adaptive-table", its list
// "adaptive-table-list", the empty text "adaptive-table-empty".
class AdaptiveTable : public QWidget {
  Q_OBJECT
 public:
  using Cells = std::function<QStringList(int row)>;
  using Card = std::function<std::unique_ptr<ui::ListRow>(int row)>;

  AdaptiveTable(QList<AdaptiveColumn> columns, int horizontalInset = 16, QWidget* parent = nullptr);

  // `cells` gives a row's texts in column order; `card` the compact form's row.
  void setRows(int count, Cells cells, Card card);
  void setEmptyText(QString text);
  void setKeepAllColumns(bool keep);

  QList<int> shownColumns() const { return shown_; }
  bool showsCards() const { return cards_; }
  ui::PaintedList* list() const { return list_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();

  QList<AdaptiveColumn> columns_;
  int inset_;
  bool keepAll_ = false;
  int count_ = 0;
  Cells cellsOf_;
  Card cardOf_;
  QString emptyText_;
  QList<int> shown_;
  bool cards_ = false;
  bool built_ = false;
  bool builtCards_ = false;
  QList<int> builtColumns_;
  ui::PaintedList* list_;
  ui::ListModel* model_;
  QWidget* empty_;
};

// Tiles in as many equal columns as fit (up to a maximum), rows as tall as
// their tallest tile (height for width), the last row keeping the cell width.
class ResponsiveGrid : public QWidget {
  Q_OBJECT
 public:
  ResponsiveGrid(int minTileWidth, int maxColumns, int gap, int runGap, QWidget* parent = nullptr);
  void addTile(QWidget* tile);
  int columnsFor(int width) const;

 private:
  int minTile_;
  int maxColumns_;
  int gap_;
};

}  // namespace qor
