#pragma once

// What other features share of the team hub's roster: the rider staff
// panel's visibility rule and its seam, the roster tab My Team hosts, the
// roster management calls and the small
// pop-over menu of the roster's rows.
#include "app/features/roster/roster_staff_panel.h"
#include "app/features/roster/services/roster_management_api.h"
#include "app/features/roster/views/roster_popover_menu.h"
#include "app/features/roster/views/roster_tab.h"
