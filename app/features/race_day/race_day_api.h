#pragma once

// What other features use of race day: the race-day data of one race and its
// backend reads (the race itself and the team's radio panel).
#include "app/features/race_day/models/race_day_data.h"
#include "app/features/race_day/services/race_day_api.h"
