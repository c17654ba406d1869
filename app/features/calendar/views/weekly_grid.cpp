/*
 * Holds the week's events and handlers and puts the header and the hour canvas into one scroll
 * area. The canvas and the header read that state directly as friends, so this class only has to
 * tell the canvas when it changes.
 */
#include "app/features/calendar/views/weekly_grid.h"

#include "app/core/utils/league_time.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/features/calendar/views/week_grid_canvas.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor {

WeeklyGrid::WeeklyGrid(QDate weekStart, QList<CalendarEvent> events, CalendarGridHandlers handlers, QWidget* parent)
    : QWidget(parent), weekStart_(weekStart), events_(std::move(events)), handlers_(std::move(handlers)) {
  setObjectName(QStringLiteral("weekly-grid"));
  auto* scroll = new QorKeptScrollArea(this);
  scroll->setObjectName(QStringLiteral("weekly-grid-scroll"));
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_ = scroll;
  canvas_ = new WeekGridCanvas(this);
  // The header of weekdays is the first row of the scrolling column: it
  // scrolls with the hours.
  header_ = new WeekGridHeader(this, canvas_);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("weekly-grid-content"));
  using namespace ui;
  Column{header_, canvas_}.into(content);
  scroll->setWidget(content);
  Column{scroll}.into(this);
  // Comes last, because the layout reads the events and handlers and repaints the header, which
  // must exist by then.
  canvas_->rebuild();
}

void WeeklyGrid::setEvents(QList<CalendarEvent> events) {
  events_ = std::move(events);
  // The canvas's cards are indexes into the old list and must be worked out anew before they are
  // painted again.
  canvas_->rebuild();
}

GridHourRange WeeklyGrid::shownHours() const {
  return canvas_->hours();
}

const GridDrag& WeeklyGrid::drag() const {
  return canvas_->drag();
}

GridCanvas* WeeklyGrid::canvas() const {
  return canvas_;
}

QRect WeeklyGrid::slotRect(int day, int hour) const {
  return canvas_->slotRect(day, hour);
}

QString WeeklyGrid::slotKey(const QDate& date, int hour) {
  // The hour is padded to two digits: 7 ends the key as "-07".
  return QStringLiteral("week-slot-%1-%2").arg(leagueDateParam(date)).arg(hour, 2, 10, QLatin1Char('0'));
}

QString WeeklyGrid::moreKey(const QDate& date, int hour) {
  return QStringLiteral("week-more-%1-%2").arg(leagueDateParam(date)).arg(hour, 2, 10, QLatin1Char('0'));
}

}  // namespace qor
