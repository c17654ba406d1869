#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// Writes one row of "rider_blocks" for the signed-in rider; false when
// signed out, when the rider is the viewer, or when the insert fails.
QCoro::Task<bool> writeRiderBlock(QString riderId);

}  // namespace qor
