#pragma once

#include "app/core/widgets/grid_canvas.h"
#include "app/features/calendar/views/grid_hours.h"

#include <QRectF>

namespace qor {

class WeeklyGrid;
class WeekGridCanvas;

// The weekdays over the week grid's columns, pinned above its scroll area.
class WeekGridHeader : public QWidget {
  Q_OBJECT
 public:
  WeekGridHeader(WeeklyGrid* grid, WeekGridCanvas* canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WeeklyGrid* grid_;
  WeekGridCanvas* canvas_;
};

// The painted hour rows of the week grid.
class WeekGridCanvas : public GridCanvas {
  Q_OBJECT
 public:
  explicit WeekGridCanvas(WeeklyGrid* grid);

  void rebuild();
  GridHourRange hours() const { return hours_; }
  const GridDrag& drag() const { return drag_; }
  QRect slotRect(int day, int hour) const;
  // The hour under a pointer at canvas height y: below the header, one per
  // 60 px, kept within the rows.
  int yToHour(int y) const;

  QSize sizeHint() const override;

 protected:
  std::vector<GridItem> layoutItems() override;
  void dragStarted(const GridItem& slot) override;
  void dragMoved(const QPoint& pos) override;
  void dragEnded() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Card {
    QRectF rect;
    int event = 0;  // index into the grid's events
  };
  struct More {
    QRectF rect;
    int count = 0;
  };
  qreal columnWidth() const;

  WeeklyGrid* grid_;
  GridHourRange hours_;
  GridDrag drag_;
  std::vector<Card> cards_;
  std::vector<More> mores_;
};

}  // namespace qor
