#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/core/widgets/grid_canvas.h"

#include <QDate>
#include <QHash>
#include <QRectF>

namespace qor {

class MonthlyGrid;

// The weekday names over the month grid: "MON" to "SUN" in seven equal columns.
class MonthDayNames : public QWidget {
  Q_OBJECT
 public:
  explicit MonthDayNames(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The painted cells of the month grid, tall with chips or (compact) small
// with dots and a selected day.
class MonthGridCanvas : public GridCanvas {
  Q_OBJECT
 public:
  explicit MonthGridCanvas(MonthlyGrid* grid);

  void rebuild();
  QRect cellRect(int index) const;
  // The compact layout's row height: both text lines at the user's text
  // scale and 25 px, never below 44 px.
  static int compactRowHeight();

  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  std::vector<GridItem> layoutItems() override;
  void dragStarted(const GridItem&) override {}
  void dragMoved(const QPoint&) override {}
  void dragEnded() override {}
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The full layout's cells keep their shape: the height follows the width.
  void fitHeight();
  int rowCount() const { return int(cells_.size() / 7); }
  qreal cellHeight(int width) const;
  void paintFullCell(QPainter& p, int index, const QDate& today) const;
  void paintCompactCell(QPainter& p, int index, const QDate& today) const;

  MonthlyGrid* grid_;
  QList<QDate> cells_;
  QHash<QDate, QList<CalendarEvent>> byDate_;
};

}  // namespace qor
