/*
 * Converts instants to league wall time and formats and parses the dates and clocks around it. A
 * zone's base offset from a fixed table plus the summer-time hour gives its UTC offset;
 * leagueWallTime applies that offset, and the echo and the league day are built on the result. An
 * unknown zone or an invalid instant yields nothing at the offset step, and each caller passes
 * that on or falls back to local time. The parsers accept QVariants holding either plain or JSON
 * text. Race clocks and gaps work on plain milliseconds, apart from any zone.
 */
#include "app/core/utils/league_time.h"

#include "app/core/utils/iso_timestamp.h"

#include <QHash>
#include <QJsonValue>

namespace qor {

namespace {

// Winter offsets in whole hours; the summer hour is added elsewhere, so a zone belongs here only
// if it follows the EU rule. Built on first use and then shared.
const QHash<QString, int>& baseOffsetHours() {
  static const QHash<QString, int> table = [] {
    QHash<QString, int> t;
    for (const char* z : {"Europe/London", "Europe/Dublin", "Europe/Lisbon"}) t.insert(QString::fromLatin1(z), 0);
    for (const char* z : {"Europe/Copenhagen", "Europe/Berlin", "Europe/Paris", "Europe/Amsterdam", "Europe/Brussels",
                          "Europe/Stockholm", "Europe/Oslo", "Europe/Madrid", "Europe/Rome", "Europe/Vienna",
                          "Europe/Zurich", "Europe/Prague", "Europe/Warsaw", "Europe/Luxembourg", "Europe/Budapest"})
      t.insert(QString::fromLatin1(z), 1);
    for (const char* z : {"Europe/Helsinki", "Europe/Athens", "Europe/Tallinn", "Europe/Riga", "Europe/Vilnius",
                          "Europe/Sofia", "Europe/Bucharest"})
      t.insert(QString::fromLatin1(z), 2);
    return t;
  }();
  return table;
}

// The last Sunday of the month at 01:00 UTC.
QDateTime lastSundayAtOneUtc(int year, int month) {
  // Stepping to the next month and back one day finds the last day whatever the month's length.
  const QDate last = QDate(year, month, 1).addMonths(1).addDays(-1);
  const int w = last.dayOfWeek();  // Monday 1 ... Sunday 7
  // The remainder turns Sunday's 7 into 0, so a month that ends on a Sunday keeps that day. 31
  // October 2024 is a Thursday, 4, which leads back to Sunday the 27th.
  return QDateTime(last.addDays(-(w % 7)), QTime(1, 0), Qt::UTC);
}

QString twoDigits(int n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Reads the hour and minute fields as they stand, so the caller must pass a time already moved to
// the wanted zone.
QString clockText(const QDateTime& wall) {
  return twoDigits(wall.time().hour()) + u':' + twoDigits(wall.time().minute());
}

// A QVariant can hold a text directly or wrapped in a QJsonValue; both are unwrapped here, and a
// number or a JSON null gives nothing.
std::optional<QString> textOf(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) return value.toString();
  if (value.typeId() == QMetaType::QJsonValue) {
    const QJsonValue json = value.toJsonValue();
    if (json.isString()) return json.toString();
  }
  return std::nullopt;
}

}  // namespace

QString defaultLeagueZone() {
  return QStringLiteral("Europe/Copenhagen");
}

QString weekdayAbbreviation(int dayOfWeek) {
  static const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(names[dayOfWeek - 1]) : QString();
}

QString monthAbbreviation(int month) {
  static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

bool isEuSummerTime(const QDateTime& instant) {
  if (!instant.isValid()) return false;
  const QDateTime utc = instant.toUTC();
  const int year = utc.date().year();
  // Both limits are UTC instants, so the zones in the table all change at the same moment. The
  // start is included and the end is not: in 2024 summer time begins at 31 March 01:00 UTC
  // exactly.
  return utc >= lastSundayAtOneUtc(year, 3) && utc < lastSundayAtOneUtc(year, 10);
}

std::optional<std::chrono::seconds> leagueUtcOffset(const QDateTime& instant, const QString& zone) {
  const auto it = baseOffsetHours().constFind(zone);
  if (it == baseOffsetHours().constEnd() || !instant.isValid()) return std::nullopt;
  // Copenhagen has base 1, so July gives 2 hours and January 1.
  const int hours = *it + (isEuSummerTime(instant) ? 1 : 0);
  return std::chrono::hours(hours);
}

std::optional<QDateTime> leagueWallTime(const QDateTime& instant, const QString& zone) {
  const auto offset = leagueUtcOffset(instant, zone);
  if (!offset) return std::nullopt;
  // The same instant with other fields: 19:00 UTC on a July day reads 21:00 for Copenhagen. The
  // offset is fixed in the result, so adding months to it would not cross a summer-time change
  // correctly.
  return instant.toOffsetFromUtc(static_cast<int>(offset->count()));
}

QString leagueZoneLabel(const QString& zone) {
  const qsizetype slash = zone.lastIndexOf(u'/');
  QString label = slash < 0 ? zone : zone.mid(slash + 1);
  label.replace(u'_', u' ');
  return label;
}

std::optional<QString> leagueTimeEcho(const QDateTime& start, const QString& zone,
                                      const std::optional<QDateTime>& end) {
  const auto wall = leagueWallTime(start, zone);
  if (!wall) return std::nullopt;
  const QDate leagueDay = wall->date();
  QString dayPart;
  // Compares the league date with the user's own date. For a user in New York, 18:30 on 5 July
  // 2024 is 00:30 on the 6th in Copenhagen, so the day is added.
  if (leagueDay != start.toLocalTime().date()) {
    dayPart = weekdayAbbreviation(leagueDay.dayOfWeek()) + u' ' + QString::number(leagueDay.day()) + u' ' +
              monthAbbreviation(leagueDay.month()) + u' ';
  }
  QString timePart = clockText(*wall);
  if (end) {
    // The end shows its clock alone, even when it falls on the next league day. An invalid end is
    // left out and the start still shows.
    if (const auto endWall = leagueWallTime(*end, zone)) timePart += QStringLiteral(" \u2013 ") + clockText(*endWall);
  }
  return QStringLiteral("= ") + dayPart + timePart + u' ' + leagueZoneLabel(zone);
}

QString leagueDayIso(const QDateTime& instant, const QString& zone) {
  const auto wall = leagueWallTime(instant, zone);
  return leagueDateParam(wall ? wall->date() : instant.toLocalTime().date());
}

std::optional<QDateTime> parseStageInstant(const QVariant& value) {
  if (value.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = value.toDateTime();
    if (!dt.isValid()) return std::nullopt;
    return dt.toLocalTime();
  }
  const auto text = textOf(value);
  if (!text || text->isEmpty()) return std::nullopt;
  // A text without a zone is taken as local wall time, so it comes through the conversion below
  // unchanged.
  const auto parsed = parseIsoTimestamp(*text);
  if (!parsed) return std::nullopt;
  return parsed->toLocalTime();
}

std::optional<QDate> parseLeagueDate(const QVariant& value) {
  const auto text = textOf(value);
  if (!text || text->size() < 10) return std::nullopt;
  // The date is taken as written, with no zone shift: "2024-07-06T23:30:00Z" gives 6 July
  // everywhere.
  const QStringView head = QStringView(*text).left(10);
  for (int i = 0; i < 10; ++i) {
    const bool dash = i == 4 || i == 7;
    const QChar c = head[i];
    // Testing each place first keeps signs and blanks, which toInt() could accept, out of the
    // numbers below.
    if (dash ? c != u'-' : (c < u'0' || c > u'9')) return std::nullopt;
  }
  const QDate date(head.mid(0, 4).toInt(), head.mid(5, 2).toInt(), head.mid(8, 2).toInt());
  if (!date.isValid()) return std::nullopt;
  return date;
}

QString leagueDateParam(const QDate& date) {
  return QStringLiteral("%1-%2-%3")
      .arg(date.year(), 4, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString ymd(const QDate& date) {
  // Differs from leagueDateParam below the year 1000: year 987 starts "987-" here and "0987-"
  // there.
  return QString::number(date.year()) + u'-' + twoDigits(date.month()) + u'-' + twoDigits(date.day());
}

QString formatRaceClock(qint64 milliseconds) {
  // Part seconds are dropped, not rounded: 3725999 ms is 3725 s and reads "1:02:05", and 59999 ms
  // reads "0:59".
  const qint64 s = milliseconds < 0 ? 0 : milliseconds / 1000;
  const qint64 h = s / 3600;
  const qint64 m = (s % 3600) / 60;
  const qint64 r = s % 60;
  const QString seconds = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
  if (h == 0) return QString::number(m) + u':' + seconds;
  return QString::number(h) + u':' + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + u':' + seconds;
}

std::optional<QString> formatGap(std::optional<qint64> timeMs, std::optional<qint64> referenceMs) {
  // Equal times and a time ahead of the reference have no gap, nor does a missing value on either
  // side.
  if (!timeMs || !referenceMs || *timeMs <= *referenceMs) return std::nullopt;
  // The difference is taken in milliseconds before the seconds are cut. 61200 against 60900 gives
  // "+0:00", although the two clocks read 1:01 and 1:00.
  return QStringLiteral("+") + formatRaceClock(*timeMs - *referenceMs);
}

}  // namespace qor
