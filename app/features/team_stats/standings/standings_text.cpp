/*
 * Turns standings data into the short texts the pages show, and picks the two races those texts
 * and the entry action depend on. The functions keep no state, and absent values come out as a
 * dash, an empty string or nothing. Both race searches walk the list backwards, so they rely on
 * the races being in calendar order.
 */
#include "app/features/team_stats/standings/standings_text.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace qor {

QString standingsPoints(std::optional<double> points) {
  if (!points || !std::isfinite(*points)) return QStringLiteral("—");
  // Rounding to whole tenths first settles the format: 12.46 becomes 125 and prints "12.5", 11.96
  // becomes 120 and prints "12", and -0.04 becomes 0 and prints "0".
  const long long tenths = std::llround(*points * 10.0);
  if (tenths % 10 == 0) return QString::number(tenths / 10);
  // The sign is kept apart because integer division would lose it: -0.5 is -5 tenths, and -5 / 10
  // is 0.
  const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
  const long long whole = std::llabs(tenths);
  return sign + QString::number(whole / 10) + QLatin1Char('.') + QString::number(whole % 10);
}

QString raceFormatLabel(const std::optional<QString>& format) {
  if (!format) return QStringLiteral("—");
  if (*format == u"race_of_truth") return QStringLiteral("Race of Truth");
  if (*format == u"scratch") return QStringLiteral("Scratch");
  if (*format == u"points") return QStringLiteral("Points");
  if (*format == u"ttt") return QStringLiteral("TTT");
  return QStringLiteral("Other");
}

std::optional<StandingsRace> nextToEnter(const SquadStandings& standings) {
  // With races 1 and 2 started and without a place after them, and race 3 still to come, this
  // returns race 2, not the older gap.
  for (auto it = standings.races.crbegin(); it != standings.races.crend(); ++it)
    if (it->started && !it->placeAfter) return *it;
  return std::nullopt;
}

std::optional<StandingsRace> lastPlacedRace(const SquadStandings& standings) {
  for (auto it = standings.races.crbegin(); it != standings.races.crend(); ++it)
    if (it->placeAfter) return *it;
  return std::nullopt;
}

QString standingsCaptionText(const QString& divisionLabel, const SquadStandings& standings) {
  QStringList parts;
  if (!divisionLabel.isEmpty()) parts << divisionLabel;
  if (standings.round) parts << QStringLiteral("Round %1").arg(*standings.round);
  if (const auto last = lastPlacedRace(standings); last && last->raceNumber)
    parts << QStringLiteral("after race %1").arg(*last->raceNumber);
  return parts.join(QStringLiteral(" · "));
}

QString raceDayText(const QDateTime& at) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDate day = at.toLocalTime().date();
  // An invalid date has month 0, which would index the month table at -1.
  if (!day.isValid()) return {};
  return QString::number(day.day()) + QLatin1Char(' ') + QString::fromLatin1(kMonths[day.month() - 1]);
}

QString storedNumberText(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return {};
  if (*value == 0) return QStringLiteral("0");  // also -0
  // The C locale writes a dot as the decimal sign whatever the user's locale is.
  return QLocale::c().toString(*value, 'f', QLocale::FloatingPointShortest);
}

}  // namespace qor
