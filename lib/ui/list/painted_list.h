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
// The table form: setColumns() gives a header band and lays the columns out
// for the width, dropping low-priority columns first when they do not fit;
// rows (usually TableRow) get the visible columns in their paint state.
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

  int currentIndex() const { return current_; }
  // Selects `index` (a selectable row, or -1 for none) and scrolls it into view.
  void setCurrentIndex(int index);
  int hoveredIndex() const { return hovered_; }

  // Where a row is painted, in viewport coordinates (also for rows out of view).
  QRect rowRect(int index) const;
  // The row under a viewport point (a stuck header where one is painted); -1 for none.
  int indexAt(const QPoint& pos) const;
  // First and last row that intersect the viewport; {-1, -1} when none.
  std::pair<int, int> visibleRange() const;
  void scrollToIndex(int index);
  // The y of the content's top shown at the viewport's top (under the table header).
  int scrollOffset() const;

 Q_SIGNALS:
  void activated(int index);
  void currentChanged(int index);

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
  int nextSelectable(int from, int step) const;
  void measureVisible();
  void syncWidth();
  void updateScrollRange();
  void setHovered(int index);
  void updateRow(int index);
  void paintRow(QPainter& painter, int index, const QRect& rect, bool stuck) const;
  void paintTableHeader(QPainter& painter) const;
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
  ListStyle style_;
  bool styleFromPalette_ = true;
  bool sticky_ = false;
  std::vector<TableColumn> columns_;
  std::vector<ColumnSlot> visibleColumns_;
  int current_ = -1;
  QString currentKey_;
  int hovered_ = -1;
  int pressed_ = -1;
  SmoothScroller scroller_;
};

}  // namespace qor::ui
