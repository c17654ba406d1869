#pragma once

// The team stats feature as other features see it: the squad, club,
// attendance, standings and recruiting records, and the service that reads
// and writes them.
#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/services/team_stats_api.h"
