#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The net of an account's ledger after `since` (exclusive): the sum of every
// row in the window, read in pages so that a busy account is counted whole
// and not cut at the newest rows that a ledger page shows. Failures reach
// the caller.
QCoro::Task<qint64> ledgerNetSince(QString accountId, QString accountKind, QDateTime since);

}  // namespace qor
