#pragma once

// What the stage pages use of race meta: the race badges for a race's header
// and the team objective panel with its service.
#include "app/features/race_meta/models/race_objective.h"
#include "app/features/race_meta/services/race_meta_service.h"
#include "app/features/race_meta/views/race_badges.h"
#include "app/features/race_meta/views/race_objective_panel.h"
