#pragma once

#include "app/features/calendar/views/calendar_grid_handlers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

class QScrollArea;

namespace qor {

class GridCanvas;
class MonthAgenda;
class MonthGridCanvas;

// One month as weeks from Monday to Sunday: tall cells with up to three
// event chips, or (compact) small cells with dots and the selected day's agenda.
// Events without line-up deadline markers, in service order.
// setEvents replaces the events in place (a silent reload keeps the scroll
// position and the selection).
class MonthlyGrid : public QWidget {
  Q_OBJECT
 public:
  MonthlyGrid(int year, int month, QList<CalendarEvent> events, CalendarGridHandlers handlers, bool compact,
              QString timezone, QWidget* parent = nullptr);
  void setEvents(QList<CalendarEvent> events);
  // Shows another month; the selection goes back to that month's default
  // (today in the current month, else the 1st). The same month keeps it.
  void setMonth(int year, int month);

  int year() const { return year_; }
  int month() const { return month_; }
  bool compact() const { return compact_; }
  const QList<CalendarEvent>& events() const { return events_; }
  const CalendarGridHandlers& handlers() const { return handlers_; }
  // The compact layout's selected day.
  QDate selectedDate() const;
  void selectDate(const QDate& date);

  QScrollArea* scrollArea() const { return scroll_; }
  GridCanvas* canvas() const;
  // The selected day's agenda; null in the full layout.
  MonthAgenda* agenda() const { return agenda_; }

  // "month-cell-YYYY-MM-DD".
  static QString cellKey(const QDate& date);

 Q_SIGNALS:
  void selectionChanged(QDate date);

 private:
  void rebuild();
  void showAgenda();

  int year_;
  int month_;
  QList<CalendarEvent> events_;
  CalendarGridHandlers handlers_;
  bool compact_;
  QString timezone_;
  mutable QDate selected_;
  QScrollArea* scroll_ = nullptr;
  MonthGridCanvas* canvas_ = nullptr;
  MonthAgenda* agenda_ = nullptr;
};

}  // namespace qor
