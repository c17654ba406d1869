#pragma once

#include "app/features/calendar/views/calendar_grid_handlers.h"
#include "app/features/calendar/views/grid_hours.h"

#include <QList>
#include <QString>
#include <QWidget>

class QScrollArea;

namespace qor {

class GridCanvas;
class DayGridCanvas;

// One day by hour; rows grow to list every event of the hour.
// setEvents replaces the events in place (a silent reload keeps the scroll
// position and the selection).
//
// One painted canvas in a scroll area: a row an hour, at least 72 px high,
// with the card of every event that starts in it, one under the other.
class DailyGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHourLabelWidth = 56;
  static constexpr int kMinRowHeight = 72;

  DailyGrid(QDate day, QList<CalendarEvent> events, CalendarGridHandlers handlers, QWidget* parent = nullptr);
  void setEvents(QList<CalendarEvent> events);

  QDate date() const { return date_; }
  const QList<CalendarEvent>& events() const { return events_; }
  GridHourRange shownHours() const;
  const GridDrag& drag() const;
  QScrollArea* scrollArea() const { return scroll_; }
  GridCanvas* canvas() const;
  // Where the row of an hour lies on the canvas (empty outside the range).
  QRect rowRect(int hour) const;

  // "day-hour-HH": the key of an hour's area.
  static QString hourKey(int hour);

 private:
  friend class DayGridCanvas;

  QDate date_;
  QList<CalendarEvent> events_;
  CalendarGridHandlers handlers_;
  QScrollArea* scroll_ = nullptr;
  DayGridCanvas* canvas_ = nullptr;
};

}  // namespace qor
