#pragma once

#include "lib/ui/list/list_row.h"
#include "lib/ui/list/list_style.h"
#include "lib/ui/list/row_height_cache.h"
#include "lib/ui/list/smooth_scroller.h"
#include "lib/ui/list/table_columns.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <optional>
#include <vector>

namespace qor::ui {

class ListModel;

// The one widget for long lists and tables: it paints the light row objects
// of a ListModel over the visible range only (no widget per row).
//
// Rows may differ in height; each is measured the first time it comes into
// view at the current width, and rows not yet seen count at an estimate.
// Section headers (ListRow::isSectionHeader) can stay pinned at the top while
// their section scrolls. The current row is the selection: Up/Down, PageUp/
// PageDown, Home/End move it (skipping headers) and scroll it into view, a
// press selects, Enter or a click (press and release on the same row) emits
// activated(). The wheel scrolls smoothly (instantly under reduce motion).
// Assistive technology sees the list with one child per visible row, named
// by the row's accessibleText().
//
// Leaving rows (ListModel::leave) fade and collapse in place over the
// app's leave motion on the frame ticker; they take no input meanwhile.
//
// The table form: setColumns() gives a header band and lays the columns out
// for the width, dropping low-priority columns first when they do not fit;
// rows (usually TableRow) get the visible columns in their paint state.
//
// Sorting: the header cell of a sortable column is a button. A click on it,
// or Enter/Space while the keyboard is on it, emits sortRequested(column);
// the list reorders nothing itself (its owner sorts the rows and sets the
// indicator, an arrow after the active label). Up from the first row puts
// the keyboard on the header: Left/Right move between the sortable cells,
// Down or Escape go back to the rows.
//
// Sideways: with a minimum content width the rows and the header are laid
// out at least that wide and scroll sideways (Left/Right, a sideways wheel,
// Shift+wheel) when the viewport is narrower.
//
// Fit to rows: the list is as tall as its header and all its rows (for a
// list inside an outer scroll view) and never scrolls vertically itself.
//
// Work per frame follows what shows, not the row count: a paint draws only
// the rows that meet the region it repaints (rows painted away from their
// place included), and the visible range (hit testing, assistive technology)
// is the band of the viewport that its ancestors leave in view, so a list
// fitted to its rows inside a page's scroll area counts only the rows on
// screen.
class PaintedList : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit PaintedList(QWidget* parent = nullptr);
  ~PaintedList() override;

  // Not owned; the list follows its signals until it goes.
  void setModel(ListModel* model);
  ListModel* model() const { return model_; }

  void setStickyHeaders(bool sticky);
  // The height rows not yet measured count at (by default the first measured row's).
  void setEstimatedRowHeight(int height);
  // Replaces the style taken from the widget palette (and kept in step with it).
  void setListStyle(const ListStyle& style);
  const ListStyle& listStyle() const { return style_; }

  // The table form; an empty list of columns makes a plain list again.
  void setColumns(std::vector<TableColumn> columns);
  const std::vector<TableColumn>& columns() const { return columns_; }
  const std::vector<ColumnSlot>& visibleColumns() const { return visibleColumns_; }

  // The column the rows are sorted by (-1 for none) and its direction.
  void setSortIndicator(int column, bool descending);
  int sortColumn() const { return sortColumn_; }
  bool sortDescending() const { return sortDescending_; }
  // The sortable column whose header cell holds the keyboard; -1 while it is on the rows.
  int focusedHeaderColumn() const { return headerFocus_; }
  // The tooltip of a sortable header cell; "%1" stands for the column's title.
  void setSortToolTip(QString format);
  // The column whose header cell is at a viewport point, -1 for none.
  int headerColumnAt(const QPoint& pos) const;
  // A visible column's header cell in viewport coordinates; empty when the column is not shown.
  QRect headerCellRect(int column) const;

  void setMinimumContentWidth(int width);
  // The width rows and columns are laid out at: the viewport's, or the minimum content width when wider.
  int contentWidth() const;
  int horizontalOffset() const;

  void setFitToRows(bool fit);
  bool fitsToRows() const { return fit_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return fit_; }
  int heightForWidth(int width) const override;

  int currentIndex() const { return current_; }
  // Selects `index` (a selectable row, or -1 for none) and scrolls it into view.
  void setCurrentIndex(int index);
  int hoveredIndex() const { return hovered_; }

  // Where a row is painted, in viewport coordinates (also for rows out of view).
  QRect rowRect(int index) const;
  // The row under a viewport point that takes input (a stuck header where
  // one is painted); -1 for none and over a row that leaves.
  int indexAt(const QPoint& pos) const;
  // Whether a row leaves (ListModel::leave): it fades and collapses, and the
  // list neither selects, hovers nor activates it.
  bool isLeaving(int index) const;
  // First and last row that intersect the visible band; {-1, -1} when none.
  std::pair<int, int> visibleRange() const;
  // The part of the viewport that shows, in viewport coordinates: the whole
  // viewport, less what the widgets holding the list clip (the page's scroll
  // area around a list fitted to its rows). Empty when none of it shows.
  QRect visibleBand() const;
  void scrollToIndex(int index);
  // The y of the content's top shown at the viewport's top (under the table header).
  int scrollOffset() const;

 Q_SIGNALS:
  void activated(int index);
  void currentChanged(int index);
  void sortRequested(int column);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int topInset() const;
  bool selectable(int index) const;
  // A row's height at a width, as much of it as is left while it leaves.
  int measure(int index, int width) const;
  int nextSelectable(int from, int step) const;
  // Measures the rows that a viewport rectangle shows (all rows of a list fitted to them).
  void measureRows(const QRect& area);
  // The rows a paint of `exposed` draws, in index order: those whose place
  // meets it and the moving ones painted into it.
  std::vector<int> rowsToPaint(const QRect& exposed);
  // Keeps headers_ and moving_ in step with the rows [first, first + count).
  void noteRows(int first, int count);
  // What every change of the rows ends with.
  void rowsChanged();
  void syncWidth();
  void updateScrollRange();
  void setHovered(int index);
  void updateRow(int index);
  void paintRow(QPainter& painter, int index, const QRect& rect, bool stuck) const;
  void paintTableHeader(QPainter& painter) const;
  void paintHeaderCell(QPainter& painter, const ColumnSlot& slot, const QRect& cell) const;
  bool sortable(int column) const;
  // The next sortable visible column from `column` in `step` direction, -1 for none.
  int nextSortableColumn(int column, int step) const;
  bool enterHeader();
  bool headerKeyPress(QKeyEvent* event);
  void setHeaderFocus(int column);
  bool headerEvent(QEvent* event);
  void scrollSideways(int delta);
  void layoutChanged();
  // The header pinned over the first visible row's section and where it is painted.
  std::optional<std::pair<int, QRect>> stuckHeader() const;
  void notifyAccessibleFocus();

  void onReset();
  void onInserted(int first, int count);
  void onRemoved(int first, int count);
  void onRowChanged(int index);

  QPointer<ListModel> model_;
  mutable RowHeightCache heights_;
  std::vector<int> headers_;  // indices of section headers, ascending
  // Rows painted away from their place when the model last told of them,
  // ascending; a paint drops those that have come to rest.
  std::vector<int> moving_;
  ListStyle style_;
  bool styleFromPalette_ = true;
  bool sticky_ = false;
  std::vector<TableColumn> columns_;
  std::vector<ColumnSlot> visibleColumns_;
  int current_ = -1;
  QString currentKey_;
  int hovered_ = -1;
  int pressed_ = -1;
  int sortColumn_ = -1;
  bool sortDescending_ = false;
  int headerFocus_ = -1;
  int headerPressed_ = -1;
  QString sortToolTip_ = QStringLiteral("Sort by %1");
  int minContentWidth_ = 0;
  bool fit_ = false;
  SmoothScroller scroller_;
};

}  // namespace qor::ui
