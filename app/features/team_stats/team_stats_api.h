#pragma once

// The team stats feature as other features see it: the squad, club,
// attendance, standings and recruiting records, and the service that reads
// and writes them.
#include "app/features/team_stats/models/team_stats_models.h"
// The rider's race-time card, which the settings page places.
#include "app/features/team_stats/my_squad/race_prefs_card.h"
#include "app/features/team_stats/services/team_stats_api.h"
