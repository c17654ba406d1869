#pragma once

// What other features share of sponsor deals: the sponsor service, its
// records and the satisfaction rule (the team look offers a team's active
// sponsors for its kit).
#include "app/features/sponsors/models/sponsor_contract.h"
#include "app/features/sponsors/models/sponsor_satisfaction.h"
#include "app/features/sponsors/services/supabase_sponsor_service.h"
