#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One movement of credits: a row of "credit_ledger". Amounts are signed,
// positive into the account. A missing required field or a value of the
// wrong type fails the read with RecordFormatError.
struct CreditLedgerEntry {
  QString id;
  QString accountKind;  // "club", "rider_free_agent_pouch", "prize_pool"
  QString accountId;
  qint64 amount = 0;
  QString reason;  // the reason code
  QDateTime ts;
  std::optional<QString> relatedEntity;
  std::optional<QString> pairId;
  std::optional<QString> raceName;  // filled in afterwards for race rows
  QString tsText;                   // the time as the server wrote it, digits beyond milliseconds included

  static CreditLedgerEntry fromMap(const QJsonObject& row);
  // A copy carrying the race name; the same entry for none.
  CreditLedgerEntry withRaceName(const std::optional<QString>& name) const;

  // "subscriptions", "contracts", "transfers", "races", "club", "sponsors" or "other".
  QString category() const;
  // The reason code in words ("Prize payout"); an unknown code as it is.
  QString baseReason() const;
  // The words, then " · " and the race name when there is one.
  QString humanizedReason() const;
};

// The categories a ledger can be filtered by, in the order they are offered.
QStringList creditLedgerCategories();

// The distinct races that race-entry and prize rows refer to, in order of first appearance.
QStringList raceLedgerRefs(const QList<CreditLedgerEntry>& entries);

// The words of one ledger row that may carry its "race_name"; the row's own
// "reason" (or "") when the row does not read as an entry.
QString ledgerRowLabel(const QJsonObject& row);

}  // namespace qor
