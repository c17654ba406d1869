#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

namespace qor {

// The house's one clock format for labels: 24-hour "HH:mm" ("09:05",
// "21:30"), never the system locale's, so no screen shows "9:05 PM" beside
// "21:30".
QString formatTimeOfDay(const QTime& time);
// The app's one form of a calendar date, in the app's English locale
// (abbreviated month, day without a leading zero, full year): "Mar 5, 2025".
// Every screen that shows a date with its year uses it, so one day never
// reads "5 Mar 2025" on one page and "05/03/2025" on the next. An instant is
// written on the local day it falls on; an invalid date gives "".
QString formatDate(const QDate& date);
QString formatDate(const QDateTime& instant);
// The app's one form of a date with its time: formatDate, a blank and the
// 24-hour time, in local time: "Mar 5, 2025 15:07"; "" when invalid.
QString formatDateAndTime(const QDateTime& instant);
// A day in local time without its year, fixed English: "5 Mar".
QString formatDayMonth(const QDateTime& instant);

}  // namespace qor
