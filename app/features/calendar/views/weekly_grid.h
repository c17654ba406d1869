#pragma once

#include "app/features/calendar/views/calendar_grid_handlers.h"
#include "app/features/calendar/views/grid_hours.h"

#include <QList>
#include <QString>
#include <QWidget>

class QScrollArea;

namespace qor {

class GridCanvas;
class WeekGridCanvas;
class WeekGridHeader;

// Seven day columns by hour; a tap on an hour or a drag over hours asks to
// create an event when the handlers allow it.
// setEvents replaces the events in place (a silent reload keeps the scroll
// position and the selection).
//
// The header of weekdays over one painted canvas, both in a scroll area:
// one 60 px row an hour with a slot a day, holding the first event's card
// and "+N more" for the rest (which opens the day). The pointer of a drag is
// read in the canvas's own coordinates, so a scrolled grid creates events
// at the hours under the pointer.
class WeeklyGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHourLabelWidth = 48;
  static constexpr int kHeaderHeight = 52;
  static constexpr int kRowHeight = 60;

  WeeklyGrid(QDate weekStart, QList<CalendarEvent> events, CalendarGridHandlers handlers,
             QWidget* parent = nullptr);
  void setEvents(QList<CalendarEvent> events);

  // The hour range of a list of events (both grids use it).
  static GridHourRange hourRange(const QList<CalendarEvent>& events) { return gridHourRange(events); }

  QDate weekStart() const { return weekStart_; }
  const QList<CalendarEvent>& events() const { return events_; }
  // The hour range of the last build.
  GridHourRange shownHours() const;
  // The running drag (all none while none runs).
  const GridDrag& drag() const;
  QScrollArea* scrollArea() const { return scroll_; }
  GridCanvas* canvas() const;
  // Where the slot of a day (0 to 6) and an hour lies on the canvas.
  QRect slotRect(int day, int hour) const;

  // "week-slot-YYYY-MM-DD-HH": the key of a slot; "week-more-..." its "+N more" line.
  static QString slotKey(const QDate& date, int hour);
  static QString moreKey(const QDate& date, int hour);

 private:
  friend class WeekGridCanvas;
  friend class WeekGridHeader;

  QDate weekStart_;
  QList<CalendarEvent> events_;
  CalendarGridHandlers handlers_;
  QScrollArea* scroll_ = nullptr;
  WeekGridCanvas* canvas_ = nullptr;
  WeekGridHeader* header_ = nullptr;
};

}  // namespace qor
