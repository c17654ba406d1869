/*
 * Shows one day as an hour grid inside a vertical scroll area. DailyGrid owns the day's data and
 * handlers, while its DayGridCanvas answers for the hours, the drag and the row positions, which
 * the accessors here pass on.
 */
#include "app/features/calendar/views/daily_grid.h"

#include "app/core/widgets/kept_scroll_area.h"
#include "app/features/calendar/views/day_grid_canvas.h"

#include <QVBoxLayout>

namespace qor {

DailyGrid::DailyGrid(QDate day, QList<CalendarEvent> events, CalendarGridHandlers handlers, QWidget* parent)
    : QWidget(parent), date_(day), events_(std::move(events)), handlers_(std::move(handlers)) {
  setObjectName(QStringLiteral("daily-grid"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QorKeptScrollArea(this);
  scroll->setObjectName(QStringLiteral("daily-grid-scroll"));
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_ = scroll;
  canvas_ = new DayGridCanvas(this);
  scroll->setWidget(canvas_);
  layout->addWidget(scroll);
  // Runs after the canvas is in the scroll area and the members are set.
  canvas_->rebuild();
}

void DailyGrid::setEvents(QList<CalendarEvent> events) {
  events_ = std::move(events);
  // rebuild takes no arguments, so events_ has to be replaced before it is called.
  canvas_->rebuild();
}

GridHourRange DailyGrid::shownHours() const {
  return canvas_->hours();
}

const GridDrag& DailyGrid::drag() const {
  return canvas_->drag();
}

GridCanvas* DailyGrid::canvas() const {
  return canvas_;
}

QRect DailyGrid::rowRect(int hour) const {
  return canvas_->rowRect(hour);
}

QString DailyGrid::hourKey(int hour) {
  // Pads to two digits: hour 7 gives "day-hour-07".
  return QStringLiteral("day-hour-%1").arg(hour, 2, 10, QLatin1Char('0'));
}

}  // namespace qor
