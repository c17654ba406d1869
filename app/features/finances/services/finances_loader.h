#pragma once

#include "app/features/finances/models/finances_data.h"

#include <qcoro/qcorotask.h>

namespace qor {

// One load of the finances page for the signed-in user. The pouch's balance
// and ledger must be read (their failure, or no user, fails the load); the
// club's parts fail alone. A part that fails keeps the value of `previous`
// (the last good load) for the same account and marks the account's failure.
QCoro::Task<FinancesData> loadFinances(std::optional<FinancesData> previous);

}  // namespace qor
