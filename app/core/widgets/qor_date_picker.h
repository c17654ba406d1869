#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// A day picked on a month calendar in a centred dialog over `context`'s
// window, between `first` and `last` (both included). It opens at `initial`
// held to that range (at `first` when `initial` is not a date) and answers
// with the day on OK, or at once on a double click or Enter on a day; none
// when cancelled or dismissed. `help` (none when empty) stands above the
// month. Weekday and month names are the app's fixed English, weeks start on
// Monday, and every day reads in the palette's text colour, weekends too.
// View keys "qor-date-picker" with "qor-date-picker-help",
// "qor-date-picker-month", "qor-date-picker-cancel", "qor-date-picker-ok".
QCoro::Task<std::optional<QDate>> pickQorDate(QWidget* context, QString help, QDate first, QDate last, QDate initial);

// A time of day in whole minutes ("HH:mm") picked in a centred dialog,
// opening at `initial` (its seconds dropped; midnight when it is not a time);
// none when cancelled or dismissed. View keys "qor-time-picker" with
// "qor-time-picker-help", "qor-time-picker-field", "qor-time-picker-cancel",
// "qor-time-picker-ok".
QCoro::Task<std::optional<QTime>> pickQorTime(QWidget* context, QString help, QTime initial);

}  // namespace qor
