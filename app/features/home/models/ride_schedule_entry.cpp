/*
 * Turns calendar events into rows of the ride schedule. RideEntry::from runs the event through the
 * small helpers for date, detail and type, while icon, colour and world abbreviation are worked
 * out separately from the type or location.
 */
#include "app/features/home/models/ride_schedule_entry.h"

#include "app/core/theme/qor_colors.h"

#include <QTextBoundaryFinder>

namespace qor {

RideType rideTypeOf(const QString& kind) {
  if (kind == u"race") return RideType::race;
  if (kind == u"zrl") return RideType::zrl;
  if (kind == u"deadline") return RideType::deadline;
  if (kind == u"recovery") return RideType::recovery;
  // An unknown kind, or one written in other case, is shown as training.
  return RideType::training;
}

char16_t rideTypeIcon(RideType type) {
  switch (type) {
    case RideType::race:
      return 0xe153;  // flag
    case RideType::zrl:
      return 0xea23;  // trophy
    case RideType::deadline:
      return 0xe425;  // timer
    case RideType::training:
      return 0xe52f;  // bike
    case RideType::recovery:
      return 0xea78;  // self_improvement
  }
  // Reached only by a value outside the enumerators; it falls back to the training icon.
  return 0xe52f;
}

QColor rideTypeColor(RideType type) {
  switch (type) {
    case RideType::race:
    case RideType::zrl:
      return QorColors::jerseyYellow();
    case RideType::deadline:
      return QorColors::legible(QorColors::warning());
    case RideType::training:
      return QorColors::primary();
    case RideType::recovery:
      return QorColors::success();
  }
  return QorColors::primary();
}

QString rideScheduleDetail(const CalendarEvent& event) {
  // Either mark of a deadline is enough, and an open end gives no length to show.
  if (event.isDeadline || event.kind == u"deadline" || !event.endsAt) return {};
  // Whole minutes, cut: 5430 seconds give 90.
  const qint64 minutes = event.startsAt.secsTo(*event.endsAt) / 60;
  return QString::number(minutes) + QStringLiteral(" min");
}

QString rideDateLabel(const QDateTime& start) {
  static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  // The switch to local time comes before the date is taken, since a late UTC start can fall on
  // the next local day. dayOfWeek() runs from 1 for Monday to 7, hence the minus one below; an
  // invalid start would give 0, so the start must be valid.
  const QDate d = start.toLocalTime().date();
  return QString::fromLatin1(days[d.dayOfWeek() - 1]) + QLatin1Char(' ') +
         QStringLiteral("%1/%2").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

QString rideWorldAbbreviation(const QString& location) {
  if (location.isEmpty()) return QStringLiteral("—");
  // Three characters a reader sees, never half of a pair.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, location);
  // Moves up one whole character per step. The finder returns -1 past the end, so a shorter
  // location keeps its full length.
  int end = 0;
  for (int i = 0; i < 3; ++i) {
    const qsizetype next = finder.toNextBoundary();
    if (next < 0) break;
    end = int(next);
  }
  return location.left(end).toUpper();
}

RideEntry RideEntry::from(const CalendarEvent& event) {
  RideEntry e;
  e.dateLabel = rideDateLabel(event.startsAt);
  e.title = event.title;
  e.location = event.location.value_or(QString());
  e.detail = rideScheduleDetail(event);
  e.type = rideTypeOf(event.kind);
  // An id on an event from another source is dropped, so a set stageId marks a league stage.
  if (event.source == EventSource::stage) e.stageId = event.stageId;
  e.event = event;
  return e;
}

}  // namespace qor
