/*
 * Owns the state of one month view (month, events, selected day) and builds the widgets that show
 * it. setEvents() and setMonth() store their values and then run rebuild(), which refreshes the
 * canvas and, in the compact layout, the agenda. The canvas is not handed the data but reads it
 * back through the grid's getters, so members have to be updated before a rebuild.
 */
#include "app/features/calendar/views/monthly_grid.h"

#include "app/core/utils/league_time.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/features/calendar/views/grid_hours.h"
#include "app/features/calendar/views/month_agenda.h"
#include "app/features/calendar/views/month_grid_canvas.h"
#include "app/features/calendar/views/month_grid_model.h"

#include <QVBoxLayout>

namespace qor {

namespace {

constexpr int kSideMargin = 8;

// Line-up deadlines belong to the week and day views; the month shows none.
QList<CalendarEvent> withoutDeadlines(QList<CalendarEvent> events) {
  // The list is taken by value, so removing entries leaves the caller's copy alone.
  events.removeIf([](const CalendarEvent& event) { return event.isDeadline; });
  return events;
}

}  // namespace

MonthlyGrid::MonthlyGrid(int year, int month, QList<CalendarEvent> events, CalendarGridHandlers handlers,
                         bool compact, QString timezone, QWidget* parent)
    : QWidget(parent),
      year_(year),
      month_(month),
      events_(withoutDeadlines(std::move(events))),
      handlers_(std::move(handlers)),
      compact_(compact),
      timezone_(std::move(timezone)) {
  setObjectName(QStringLiteral("monthly-grid"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* scroll = new QorKeptScrollArea(this);
  scroll->setObjectName(QStringLiteral("monthly-grid-scroll"));
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_ = scroll;
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("monthly-grid-content"));
  auto* column = new QVBoxLayout(content);
  column->setSpacing(0);
  // The argument is the grid the canvas reads from; adding the canvas to the column below makes it
  // a child of the scrolled content.
  canvas_ = new MonthGridCanvas(this);
  if (compact_) {
    // One scrolling column: the weekdays, the grid, the agenda, and room at the bottom.
    column->setContentsMargins(kSideMargin, 0, kSideMargin, 64);
    column->addWidget(new MonthDayNames(content));
    column->addWidget(canvas_);
    column->addSpacing(16);
    // Looks up handlers_ at the time of the tap; without an event handler the tap does nothing.
    agenda_ = new MonthAgenda(
        [this](const CalendarEvent& event) {
          if (handlers_.onEventTap) handlers_.onEventTap(event);
        },
        content);
    column->addWidget(agenda_);
    column->addStretch(1);
    layout->addWidget(scroll);
  } else {
    // The weekdays stay over the scrolling cells.
    auto* names = new MonthDayNames(this);
    auto* header = new QVBoxLayout();
    header->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    header->addWidget(names);
    layout->addLayout(header);
    column->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    column->addWidget(canvas_);
    column->addStretch(1);
    layout->addWidget(scroll);
  }
  scroll->setWidget(content);
  // Comes last because it needs canvas_, and agenda_ where there is one. In the full layout
  // agenda_ stays null and showAgenda() returns at once.
  rebuild();
}

void MonthlyGrid::setEvents(QList<CalendarEvent> events) {
  events_ = withoutDeadlines(std::move(events));
  rebuild();
}

void MonthlyGrid::setMonth(int year, int month) {
  if (year == year_ && month == month_) return;
  year_ = year;
  month_ = month;
  // A null date means "not chosen yet"; the next selectedDate() call picks the default for the new
  // month.
  selected_ = QDate();
  rebuild();
}

QDate MonthlyGrid::selectedDate() const {
  // Fills in the default on first read and keeps it, which is why selected_ is mutable. Once
  // stored, the choice stays put even if today moves on to the next day.
  if (!selected_.isValid()) selected_ = monthDefaultSelection(year_, month_, gridToday());
  return selected_;
}

void MonthlyGrid::selectDate(const QDate& date) {
  // Invalid dates and the day already selected stop here, so the signal reports real changes. It
  // is sent after canvas and agenda are up to date, and listeners find the new day in place.
  if (!date.isValid() || date == selectedDate()) return;
  selected_ = date;
  canvas_->rebuild();
  showAgenda();
  Q_EMIT selectionChanged(date);
}

GridCanvas* MonthlyGrid::canvas() const {
  return canvas_;
}

QString MonthlyGrid::cellKey(const QDate& date) {
  return QStringLiteral("month-cell-") + leagueDateParam(date);
}

void MonthlyGrid::rebuild() {
  canvas_->rebuild();
  showAgenda();
}

void MonthlyGrid::showAgenda() {
  if (!agenda_) return;
  const QDate day = selectedDate();
  // Groups with the same function as the canvas, so the agenda and the cell's dots agree on which
  // day an event belongs to.
  agenda_->setDay(day, monthEventsByDate(events_).value(day), timezone_);
}

}  // namespace qor
