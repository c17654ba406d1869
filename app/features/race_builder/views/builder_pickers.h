#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// The race builder's date and time pickers: centred dialogs over `context`'s
// window that answer with the picked value, none when cancelled or dismissed.
// View keys "builder-date-dialog" with "builder-date-calendar",
// "builder-date-help", "builder-date-cancel", "builder-date-ok";
// "builder-time-dialog" with "builder-time-field", "builder-time-cancel",
// "builder-time-ok".
QCoro::Task<std::optional<QDate>> pickBuilderDate(QWidget* context, QDate initial, QDate first, QDate last,
                                                  QString help = {});
QCoro::Task<std::optional<QTime>> pickBuilderTime(QWidget* context, QTime initial);

}  // namespace qor
