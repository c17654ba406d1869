#pragma once

// What other features share of the team hub's roster: the rider staff
// panel's visibility rule and its seam.
#include "app/features/roster/roster_staff_panel.h"
