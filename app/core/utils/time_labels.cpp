#include "app/core/utils/time_labels.h"

#include "app/core/utils/league_time.h"

#include <QLocale>

namespace qor {

QString formatTimeOfDay(const QTime& time) {
  return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString formatDate(const QDate& date) {
  if (!date.isValid()) return {};
  // The app's own English locale, never the system's: month names and the
  // order of the parts do not change with the machine.
  static const QLocale english(QLocale::English, QLocale::UnitedStates);
  return english.toString(date, QStringLiteral("MMM d, yyyy"));
}

QString formatDate(const QDateTime& instant) {
  if (!instant.isValid()) return {};
  return formatDate(instant.toLocalTime().date());
}

QString formatDateAndTime(const QDateTime& instant) {
  if (!instant.isValid()) return {};
  const QDateTime local = instant.toLocalTime();
  return formatDate(local.date()) + QLatin1Char(' ') + formatTimeOfDay(local.time());
}

QString formatDayMonth(const QDateTime& instant) {
  const QDate d = instant.toLocalTime().date();
  return QString::number(d.day()) + QLatin1Char(' ') + monthAbbreviation(d.month());
}

}  // namespace qor
