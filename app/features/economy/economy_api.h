#pragma once

// What other features share of the league economy: the economy service and
// its records, the club finance service and the salary-cap rule.
#include "app/features/economy/services/club_finance_service.h"
#include "app/features/economy/services/current_user_id.h"
#include "app/features/economy/services/economy_service.h"
