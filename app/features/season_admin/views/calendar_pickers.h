#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// The fixed English forms of the season calendars: "Wed 3 Mar 2027" for a
// day of the form, "Wed 3 Mar 20:00" for a start in the user's own time, and
// "3 Mar 2027" in a summary line.
QString calendarDayText(const QDate& day);
QString calendarDayTimeText(const QDateTime& localStart);
QString calendarShortDayText(const QDate& day);

// A date picked in a dialog over `context`'s window, between `first` and
// `last` (both included), opening at `initial` (held to the range); none
// when the admin cancels. `help` stands above the month. View keys
// "calendar-date-picker", "calendar-date-picker-month", "calendar-date-picker-ok",
// "calendar-date-picker-cancel".
QCoro::Task<std::optional<QDate>> pickCalendarDate(QWidget* context, QString help, QDate first, QDate last,
                                                   QDate initial);

// A time of day picked in a dialog, opening at `initial`; none when cancelled.
// View keys "calendar-time-picker", "calendar-time-picker-field",
// "calendar-time-picker-ok", "calendar-time-picker-cancel".
QCoro::Task<std::optional<QTime>> pickCalendarTime(QWidget* context, QString help, QTime initial);

}  // namespace qor
