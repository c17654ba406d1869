#pragma once

// What other features share of the race desk: who may use it and for which
// teams, the load of one team's desk, and the seam through which the ZRL
// area puts its rounds on the desk (setZrlDeskSectionFactory).
#include "app/features/race_desk/services/race_desk_access.h"
#include "app/features/race_desk/services/race_desk_load.h"
#include "app/features/race_desk/views/race_desk_hub.h"
