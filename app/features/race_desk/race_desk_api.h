#pragma once

// What other features share of the race desk: who may use it and for which
// teams, and the load of one team's desk.
#include "app/features/race_desk/services/race_desk_access.h"
#include "app/features/race_desk/services/race_desk_load.h"
