#pragma once

// What other features share of the league economy: the economy service and
// its records, the club finance service, the salary-cap rule (the finances
// screen's cap card and the cap meter read "over" from capExceeded alone)
// and the paged read of a whole table past the server's row cap.
#include "app/features/economy/models/cap_pressure.h"
#include "app/features/economy/services/club_finance_service.h"
#include "app/features/economy/services/current_user_id.h"
#include "app/features/economy/services/economy_service.h"
#include "app/features/economy/services/paged_rows.h"
