#include "app/features/finances/models/ledger_csv.h"

#include "app/core/utils/time_labels.h"

namespace qor {

QString csvTextField(const QString& value) {
  QString text = value;
  if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front())) text.prepend(QLatin1Char('\''));
  text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

QString ledgerCsv(const QList<CreditLedgerEntry>& entries) {
  QString out = QStringLiteral("timestamp,reason,category,amount,account_kind,account_id\n");
  for (const CreditLedgerEntry& e : entries) {
    const QStringList fields{e.ts.toUTC().toString(Qt::ISODateWithMs),
                             csvTextField(e.reason),
                             csvTextField(e.category()),
                             QString::number(e.amount),
                             csvTextField(e.accountKind),
                             csvTextField(e.accountId)};
    out += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  return out;
}

QString ledgerTimeText(const QDateTime& time) {
  return formatDateAndTime(time);
}

}  // namespace qor
