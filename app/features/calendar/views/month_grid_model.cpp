/*
 * Derives what the month grid shows from a year, a month and a list of events: the dates of its
 * cells, the events grouped by day and the texts for chips, agenda and cell labels. The functions
 * keep no state. monthCells() and monthEventsByDate() meet in the local date, which the canvas
 * uses to look up a cell's events.
 */
#include "app/features/calendar/views/month_grid_model.h"

#include "app/core/utils/league_time.h"
#include "app/features/calendar/views/grid_hours.h"

namespace qor {

QList<QDate> monthCells(int year, int month) {
  const QDate first(year, month, 1);
  // An invalid month yields an empty list, which the canvas treats as zero rows.
  if (!first.isValid()) return {};
  // Days to borrow before the 1st. dayOfWeek() runs from 1 for Monday to 7 for Sunday, so Monday
  // gives 7 % 7 = 0 and Sunday 13 % 7 = 6.
  const int lead = (first.dayOfWeek() + 6) % 7;
  QList<QDate> cells;
  for (int i = lead; i > 0; --i) cells << first.addDays(-i);
  for (int d = 0; d < first.daysInMonth(); ++d) cells << first.addDays(d);
  QDate next = first.addMonths(1);
  // Fills the last week. 31 days from a Saturday make 5 + 31 = 36 cells, so six more are added for
  // 42; a February of 28 days from a Monday needs none.
  while (cells.size() % 7 != 0) {
    cells << next;
    next = next.addDays(1);
  }
  return cells;
}

QDate monthDefaultSelection(int year, int month, const QDate& today) {
  if (today.year() == year && today.month() == month) return today;
  return QDate(year, month, 1);
}

QHash<QDate, QList<CalendarEvent>> monthEventsByDate(const QList<CalendarEvent>& events) {
  QHash<QDate, QList<CalendarEvent>> byDate;
  // Days without events get no entry, so readers use value(), which returns an empty list for
  // them.
  for (const CalendarEvent& event : events) byDate[gridLocalDate(event)] << event;
  return byDate;
}

QString monthEventLabel(const CalendarEvent& event) {
  const QString stage = QStringLiteral("Stage ");
  const int at = event.title.indexOf(stage);
  if (event.kind != QLatin1String("race") || at < 0) return event.title;
  QString label = event.title;
  label.replace(at, stage.size(), QStringLiteral("S"));
  return label;
}

QString monthEventTime(const CalendarEvent& event) {
  return gridClockText(event.startsAt.toLocalTime().time());
}

QString monthDayLabel(const QDate& date) {
  // The calendar's one day label, read at noon so no change of clock moves the day.
  return dayLabel(QDateTime(date, QTime(12, 0)));
}

QString monthLeagueTimes(const CalendarEvent& event, const QString& zone) {
  const QString dash = QStringLiteral(" – ");
  const auto start = leagueWallTime(event.startsAt.toUTC(), zone);
  // Without a league time for the start, start and end both fall back to local time, so the two
  // never mix clocks.
  if (!start) {
    QString text = gridClockText(event.startsAt.toLocalTime().time());
    if (event.endsAt) text += dash + gridClockText(event.endsAt->toLocalTime().time());
    return text;
  }
  QString text = gridClockText(start->time());
  if (event.endsAt && event.endsAt->isValid())
    if (const auto end = leagueWallTime(event.endsAt->toUTC(), zone)) text += dash + gridClockText(end->time());
  return text + QLatin1Char(' ') + leagueZoneLabel(zone);
}

QString monthCellLabel(const QDate& date, int eventCount, bool today) {
  QString count = eventCount == 0   ? QStringLiteral("no events")
                  : eventCount == 1 ? QStringLiteral("1 event")
                                    : QStringLiteral("%1 events").arg(eventCount);
  return monthDayLabel(date) + QStringLiteral(", ") + count + (today ? QStringLiteral(", today") : QString());
}

}  // namespace qor
