#pragma once

#include "app/core/economy/credit_ledger_entry.h"
#include "app/core/economy/team_cap_status.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace qor {

// One account as the finances page shows it. What could not be read is
// none (never 0 or an empty list): the page shows "—" or the load error in
// its place, or the value of the last good load of the same account.
struct AccountView {
  QString title;
  QString kind;  // "rider_free_agent_pouch", "club"
  QString accountId;
  std::optional<qint64> balance;
  std::optional<QList<CreditLedgerEntry>> entries;  // newest first
  std::optional<TeamCapStatus> cap;
  std::optional<qint64> net30;  // the last 30 days, every row of the window
  bool capRead = false;         // the cap lookup answered (a club without a cap shows "Uncapped division")
  // A part of the last load failed: what is shown is the last good value.
  std::exception_ptr failure;
};

struct FinancesData {
  AccountView pouch;
  std::optional<AccountView> club;
};

}  // namespace qor
