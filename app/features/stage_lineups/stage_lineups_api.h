#pragma once

// What other features use of stage line-ups: the stage page hosts the line-up
// section (the picker for staff who may edit, else the team's line-up), and
// the briefing room asks for override reasons with the same dialog.
#include "app/features/stage_lineups/views/lineup_chips.h"
#include "app/features/stage_lineups/views/lineup_picker.h"
#include "app/features/stage_lineups/views/lineup_team_view.h"
#include "app/features/stage_lineups/views/override_dialog.h"
#include "app/features/stage_lineups/views/stage_lineup_section.h"
