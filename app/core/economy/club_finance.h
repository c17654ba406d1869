#pragma once

#include "app/core/economy/credit_ledger_entry.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// A club's finance summary: the answer of "fn_club_finance". A value of the
// wrong type fails the read with RecordFormatError.
struct ClubFinance {
  QString teamId;
  qint64 balance = 0;
  qint64 totalIn = 0;
  qint64 totalOut = 0;
  qint64 committedSalary = 0;
  std::optional<qint64> salaryCap;
  std::optional<qint64> capRoom;
  std::optional<qint64> lowBalanceThreshold;
  std::optional<bool> isLow;
  std::optional<bool> dissolved;
  // Rows that are no objects or do not read are left out.
  QList<CreditLedgerEntry> recent;

  static ClubFinance fromJson(const QJsonObject& answer);
};

}  // namespace qor
