/*
 * Reads divisions and the league's default start time from JSON rows, and formats a division as
 * one line of text. The two readers differ in strictness: AdminDivision::fromRow throws on a
 * numeric field of the wrong type or out of range, while LeagueClock::fromRow falls back to a
 * default for what it cannot use. An absent division limit stays an empty optional from reading to
 * printing.
 */
#include "app/features/season_admin/models/admin_division.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "app/features/season_admin/models/season_readiness.h"
#include "lib/base/checked_number.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace qor {

namespace {

// Absent and null both mean no value; a number sent as text, such as "12", is refused rather than
// converted.
std::optional<double> number(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isDouble()) throw RecordFormatError(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
  if (!std::isfinite(v.toDouble()))
    throw RecordFormatError(QStringLiteral("\"%1\" is not a finite number").arg(QLatin1String(key)));
  return v.toDouble();
}

template <class T>
std::optional<T> integer(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1String(key));
  // number has ruled out absence and a wrong type, so an empty result below means a refused value,
  // which must throw and not pass as absent.
  if (!number(row, key)) return std::nullopt;
  const std::optional<T> n = jsonInteger<T>(v, OutOfRange::refuse);
  if (!n) throw RecordFormatError(QStringLiteral("\"%1\" is out of range").arg(QLatin1String(key)));
  return n;
}

}  // namespace

AdminDivision AdminDivision::fromRow(const QJsonObject& row) {
  AdminDivision d;
  d.id = strict::optText(row, u"id");
  d.name = strict::text(row, u"name", QString());
  // The defaults stand in only for absent or null fields: without roster fields the range is 1 to
  // 999, but a roster size of the wrong type throws.
  d.tier = integer<int>(row, "tier").value_or(1);
  d.promotionSpots = integer<int>(row, "promotion_spots").value_or(0);
  d.relegationSpots = integer<int>(row, "relegation_spots").value_or(0);
  d.minRosterSize = integer<int>(row, "min_roster_size").value_or(1);
  d.maxRosterSize = integer<int>(row, "max_roster_size").value_or(999);
  d.minRiderZrs = number(row, "min_rider_zrs");
  d.maxRiderZrs = number(row, "max_rider_zrs");
  d.minTeamZrsTotal = number(row, "min_team_zrs_total");
  d.maxTeamZrsTotal = number(row, "max_team_zrs_total");
  d.salaryCapCredits = integer<qint64>(row, "salary_cap_credits");
  d.prizePool = number(row, "prize_pool").value_or(0);
  return d;
}

// Prints 1500.0 as "1500" and 2.5 as "2.5". Below 2^53 each whole double is exact and fits qint64,
// so the cast loses nothing; other values take the shortest form that reads back as the same
// double.
QString AdminDivision::num(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9007199254740992.0)
    return QString::number(static_cast<qint64>(value));
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// 300 and 450 give "300–450", 300 alone "≥ 300". Presence is tested, not the value, so a bound of
// 0 is still printed.
QString AdminDivision::range(const std::optional<double>& lower, const std::optional<double>& upper) {
  if (!lower && !upper) return QStringLiteral("open");
  if (!upper) return QStringLiteral("\u2265 ") + num(*lower);
  if (!lower) return QStringLiteral("\u2264 ") + num(*upper);
  return num(*lower) + QStringLiteral("\u2013") + num(*upper);
}

QString AdminDivision::summary() const {
  const QStringList parts{
      QStringLiteral("\u2191") + QString::number(promotionSpots) + QStringLiteral(" \u2193") +
          QString::number(relegationSpots),
      QStringLiteral("roster ") + QString::number(minRosterSize) + QStringLiteral("\u2013") +
          QString::number(maxRosterSize),
      QStringLiteral("rider ZRS ") + range(minRiderZrs, maxRiderZrs),
      QStringLiteral("team ZRS ") + range(minTeamZrsTotal, maxTeamZrsTotal),
      QStringLiteral("cap ") + (salaryCapCredits ? QString::number(*salaryCapCredits) : QStringLiteral("none")),
      QStringLiteral("prize ") + num(prizePool),
  };
  return parts.join(QStringLiteral(" \u00b7 "));
}

// Absent limits pass. number already refuses non-finite input, so this matters for values set
// other than by fromRow.
bool AdminDivision::numbersFinite() const {
  for (const std::optional<double>& v : {minRiderZrs, maxRiderZrs, minTeamZrsTotal, maxTeamZrsTotal})
    if (v && !std::isfinite(*v)) return false;
  return std::isfinite(prizePool);
}

LeagueClock LeagueClock::fromRow(const std::optional<QJsonObject>& row) {
  LeagueClock c;
  if (!row) return c;
  const QJsonValue zone = row->value(QStringLiteral("timezone"));
  if (zone.isString() && !zone.toString().trimmed().isEmpty()) c.timezone = zone.toString().trimmed();
  const int weekday = readIntOrDefault(row->value(QStringLiteral("default_weekday")), 3);
  // 0 or 8 becomes 3, the same day as for an unreadable value.
  c.defaultWeekday = weekday >= 1 && weekday <= 7 ? weekday : 3;
  // Anchored at the start only, so seconds are cut off: "18:30:00" gives "18:30". "9:05" is padded
  // to "09:05", while "24:00" doesn't match and leaves the default.
  static const QRegularExpression time(QStringLiteral("^([01]?[0-9]|2[0-3]):[0-5][0-9]"));
  const QJsonValue local = row->value(QStringLiteral("default_local_time"));
  const QString text = local.isString() ? local.toString().trimmed() : QString();
  const QRegularExpressionMatch m = time.match(text);
  if (m.hasMatch()) c.defaultLocalTime = m.captured(0).rightJustified(5, QLatin1Char('0'));
  return c;
}

// Sets the flag that a missing row does not set in fromRow, so problem returns its warning while
// the other fields keep their defaults.
LeagueClock LeagueClock::unread() {
  LeagueClock c;
  c.readFailed = true;
  return c;
}

std::optional<QString> LeagueClock::problem() const {
  if (!readFailed) return std::nullopt;
  return QStringLiteral("League time could not be read: check the time zone and start time.");
}

}  // namespace qor
