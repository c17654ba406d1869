#pragma once

#include "app/features/finances/models/finances_data.h"

#include <qcoro/qcorotask.h>

namespace qor {

// One load of the finances page for the signed-in user. The pouch's balance
// and ledger must be read (their failure, or no user, fails the load); the
// club's parts fail alone: a failed ownership lookup gives no club, a failed
// cap lookup no cap, and a failed balance, ledger or net stays unread. No
// part is taken from an earlier load.
QCoro::Task<FinancesData> loadFinances();

}  // namespace qor
