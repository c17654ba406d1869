#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

namespace qor {

// The house's one clock format for labels: 24-hour "HH:mm" ("09:05",
// "21:30"), never the system locale's, so no screen shows "9:05 PM" beside
// "21:30".
QString formatTimeOfDay(const QTime& time);
// A date with its time in local time, fixed English: "Mar 5, 2025 15:07".
QString formatDateAndTime(const QDateTime& instant);
// A day in local time, fixed English: "5 Mar 2026" (no leading zero).
QString formatDayMonthYear(const QDateTime& instant);
// A day in local time without its year, fixed English: "5 Mar".
QString formatDayMonth(const QDateTime& instant);

}  // namespace qor
