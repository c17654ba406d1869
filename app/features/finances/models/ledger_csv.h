#pragma once

#include "app/core/economy/credit_ledger_entry.h"

#include <QList>
#include <QString>

namespace qor {

// One account's ledger as CSV text: the header
// "timestamp,reason,category,amount,account_kind,account_id", then a line per
// entry in the ledger's order, every line ending in a line feed. Times are
// UTC ISO-8601 with milliseconds (and the server's microseconds when they are
// not zero) and "Z"; amounts plain signed integers. The
// text fields (reason code, category, account kind and id) are written as
// they are, except that one that begins with "=", "+", "-" or "@" is led by an
// apostrophe so that a spreadsheet does not run it as a formula, and such a
// field or one holding a comma, a quote or a line break is quoted as RFC 4180
// says (quotes doubled), so that it stays one column.
QString ledgerCsv(const QList<CreditLedgerEntry>& entries);

// One CSV text field, neutralised and quoted as above.
QString csvTextField(const QString& value);

// "Mar 5, 2025 3:07 PM" of the local time, with the day period: the entry
// cards' time.
QString ledgerTimeText(const QDateTime& time);

}  // namespace qor
