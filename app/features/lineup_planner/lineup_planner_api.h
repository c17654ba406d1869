#pragma once

// What other areas use of the squad planner: its records, the summary rule
// and its service (the page itself is reached by its route).
#include "app/features/lineup_planner/models/planner_entry.h"
#include "app/features/lineup_planner/models/planner_summary.h"
#include "app/features/lineup_planner/services/lineup_planner_service.h"
