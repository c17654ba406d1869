/*
 * Joins the parts of a date by hand, with plain numbers and the shared abbreviations, rather than
 * through a locale's date format.
 */
#include "app/features/season_admin/views/calendar_day_text.h"

#include "app/core/utils/league_time.h"
#include "app/core/utils/time_labels.h"

#include <QDateTime>

namespace qor {

QString calendarDayText(const QDate& day) {
  return weekdayAbbreviation(day.dayOfWeek()) + QLatin1Char(' ') + QString::number(day.day()) + QLatin1Char(' ') +
         monthAbbreviation(day.month()) + QLatin1Char(' ') + QString::number(day.year());
}

// Converts no time zone: the date and the clock time are taken as they stand, so the caller passes
// a value already in local time, as calendarRowTimeLine does.
QString calendarDayTimeText(const QDateTime& localStart) {
  const QDate day = localStart.date();
  return weekdayAbbreviation(day.dayOfWeek()) + QLatin1Char(' ') + QString::number(day.day()) + QLatin1Char(' ') +
         monthAbbreviation(day.month()) + QLatin1Char(' ') + formatTimeOfDay(localStart.time());
}

QString calendarShortDayText(const QDate& day) {
  return formatDate(day);
}

}  // namespace qor
