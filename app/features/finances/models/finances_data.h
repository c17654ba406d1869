#pragma once

#include "app/core/economy/credit_ledger_entry.h"
#include "app/core/economy/team_cap_status.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One account as the finances page shows it. What could not be read is
// none (never 0 or an empty list): the page shows "—" or the ledger's error
// line in its place, and no cap card for a cap that was not read.
struct AccountView {
  QString title;
  QString kind;  // "rider_free_agent_pouch", "club"
  QString accountId;
  std::optional<qint64> balance;
  std::optional<QList<CreditLedgerEntry>> entries;  // newest first
  std::optional<TeamCapStatus> cap;  // the cap lookup's answer (without a cap: "Uncapped division")
  std::optional<qint64> net30;       // the last 30 days, every row of the window
};

struct FinancesData {
  AccountView pouch;
  std::optional<AccountView> club;
};

}  // namespace qor
