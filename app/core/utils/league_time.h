#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

namespace qor {

// The league's races run at fixed times in one European zone, named by its
// IANA name, while every user sees local time. League wall time comes from a
// fixed table of base offsets plus the EU summer-time rule, so it does not
// depend on the machine's time-zone data; zones outside the table are unknown.

// The zone of callers that hold none for the league.
QString defaultLeagueZone();  // "Europe/Copenhagen"

// Whether EU summer time holds at the instant: from the last Sunday of March,
// 01:00 UTC, until (not including) the last Sunday of October, 01:00 UTC.
bool isEuSummerTime(const QDateTime& instant);

// The zone's offset from UTC at the instant; nothing for an unknown zone.
std::optional<std::chrono::seconds> leagueUtcOffset(const QDateTime& instant, const QString& zone);

// The instant on the league's wall clock: its date() and time() read the
// clock in the zone (held at that fixed offset from UTC); nothing for an
// unknown zone.
std::optional<QDateTime> leagueWallTime(const QDateTime& instant, const QString& zone);

// "Europe/Copenhagen" -> "Copenhagen": the part after the last "/", every
// "_" shown as a blank.
QString leagueZoneLabel(const QString& zone);

// The short echo of a start time on the league clock, shown beside a local
// time: "= 21:00 Copenhagen", with the day first when the league day differs
// from the local one ("= Sat 6 Jul 00:30 Copenhagen"), and " – " plus the end
// time when an end is given. Nothing for an unknown zone.
std::optional<QString> leagueTimeEcho(const QDateTime& start, const QString& zone,
                                      const std::optional<QDateTime>& end = std::nullopt);

// The league day of the instant as YYYY-MM-DD; local time when the zone is unknown.
QString leagueDayIso(const QDateTime& instant, const QString& zone);

// A stage time in local time: a QDateTime as it is, or a non-empty ISO-8601
// text (QString or a QJsonValue holding one); anything else nothing.
std::optional<QDateTime> parseStageInstant(const QVariant& value);

// The date at the start of a text of at least 10 characters that begins with
// YYYY-MM-DD (the rest is ignored); nothing for other values and for dates
// that do not exist.
std::optional<QDate> parseLeagueDate(const QVariant& value);

// "YYYY-MM-DD" with a four-digit year: the form of date parameters of procedures.
QString leagueDateParam(const QDate& date);

// The year unpadded, "-", month and day padded to two digits.
QString ymd(const QDate& date);

// A race clock: "m:ss" below an hour, "h:mm:ss" from an hour; negatives count as 0.
QString formatRaceClock(qint64 milliseconds);

// "+" and the race clock of the difference when the time is behind the reference.
std::optional<QString> formatGap(std::optional<qint64> timeMs, std::optional<qint64> referenceMs);

// Short English names: weekday 1 (Monday) to 7, month 1 (January) to 12.
QString weekdayAbbreviation(int dayOfWeek);
QString monthAbbreviation(int month);

}  // namespace qor
