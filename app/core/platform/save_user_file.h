#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Lets the user choose where to save a file the app made ("qor_calendar.ics",
// a card's PNG) and writes it there, replacing any file and flushed to disk
// before it answers. None when the user cancels (nothing is written); a
// failed write throws.
QCoro::Task<std::optional<QString>> saveUserFile(QString suggestedName, QByteArray bytes, QString dialogTitle);

}  // namespace qor
