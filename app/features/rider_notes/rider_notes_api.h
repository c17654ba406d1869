#pragma once

// What other features use of rider notes: the sheet of a rider's
// development notes, which the roster's rider menu opens.
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor {

// Opens the notes about a rider over the whole app; completes when closed.
QCoro::Task<> showRiderNotesSheet(QWidget* context, QString riderId, QString riderName);

}  // namespace qor
