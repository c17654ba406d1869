#pragma once

#include "app/core/widgets/grid_canvas.h"
#include "app/features/calendar/views/grid_hours.h"

#include <QRectF>

namespace qor {

class DailyGrid;

// The painted body of the day grid: one row an hour, grown to its cards.
class DayGridCanvas : public GridCanvas {
  Q_OBJECT
 public:
  explicit DayGridCanvas(DailyGrid* grid);

  void rebuild();
  GridHourRange hours() const { return hours_; }
  const GridDrag& drag() const { return drag_; }
  QRect rowRect(int hour) const;
  // The hour under a pointer at canvas height y, read from where the rows lie.
  int hourAt(int y) const;

  QSize sizeHint() const override;

 protected:
  std::vector<GridItem> layoutItems() override;
  void dragStarted(const GridItem& slot) override;
  void dragMoved(const QPoint& pos) override;
  void dragEnded() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Row {
    int hour = 0;
    int top = 0;
    int height = 0;
    std::vector<int> events;  // indices into the grid's events, in their order
  };
  struct Card {
    QRectF rect;
    int event = 0;
  };
  // The rows with their heights for the grid's events and the running drag.
  void measureRows();

  DailyGrid* grid_;
  GridHourRange hours_;
  GridDrag drag_;
  std::vector<Row> rows_;
  std::vector<Card> cards_;
  int height_ = 0;
};

}  // namespace qor
