#include "app/core/utils/time_labels.h"

#include "app/core/utils/league_time.h"

namespace qor {

QString formatTimeOfDay(const QTime& time) {
  return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString formatDateAndTime(const QDateTime& instant) {
  const QDateTime local = instant.toLocalTime();
  const QDate d = local.date();
  return monthAbbreviation(d.month()) + QLatin1Char(' ') + QString::number(d.day()) + QStringLiteral(", ") +
         QString::number(d.year()) + QLatin1Char(' ') + formatTimeOfDay(local.time());
}

QString formatDayMonthYear(const QDateTime& instant) {
  const QDate d = instant.toLocalTime().date();
  return QString::number(d.day()) + QLatin1Char(' ') + monthAbbreviation(d.month()) + QLatin1Char(' ') +
         QString::number(d.year());
}

QString formatDayMonth(const QDateTime& instant) {
  const QDate d = instant.toLocalTime().date();
  return QString::number(d.day()) + QLatin1Char(' ') + monthAbbreviation(d.month());
}

}  // namespace qor
