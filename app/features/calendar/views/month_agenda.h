#pragma once

#include "app/core/calendar/calendar_event.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace qor {

namespace ui {
class ListModel;
class PaintedList;
}  // namespace ui

// The selected day's events under the compact month grid, in a card: the
// day as a caption ("SAT 1 MAR"), then a row an event with its colour bar,
// type icon, title and league times, or "Nothing on Sat 1 Mar".
class MonthAgenda : public QWidget {
  Q_OBJECT
 public:
  explicit MonthAgenda(std::function<void(const CalendarEvent&)> onEventTap, QWidget* parent = nullptr);
  ~MonthAgenda() override;

  void setDay(const QDate& date, QList<CalendarEvent> events, const QString& timezone);

  QString caption() const;
  // "Nothing on ..." while the day has no events; empty otherwise.
  QString emptyText() const;
  ui::PaintedList* list() const { return list_; }
  // The rows' keys ("month-agenda-" and the event id), in order.
  QStringList rowKeys() const;
  // The agenda row's second line: the event's league times.
  QStringList rowTimes() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void restyle();

  std::function<void(const CalendarEvent&)> onEventTap_;
  QList<CalendarEvent> events_;
  QLabel* caption_ = nullptr;
  QLabel* empty_ = nullptr;
  ui::ListModel* model_ = nullptr;
  ui::PaintedList* list_ = nullptr;
};

}  // namespace qor
