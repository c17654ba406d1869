#pragma once

// What other features use of stage line-ups: the stage page hosts the line-up
// section (the picker for staff who may edit, else the team's line-up).
#include "app/features/stage_lineups/views/lineup_chips.h"
#include "app/features/stage_lineups/views/lineup_picker.h"
#include "app/features/stage_lineups/views/lineup_team_view.h"
#include "app/features/stage_lineups/views/stage_lineup_section.h"
// The reason asked for a rider who cannot race (the briefing room's whiteboard asks it too).
#include "app/features/stage_lineups/views/override_dialog.h"
// Availability: the rider's stage availability card and sheet (the races
// overview hosts the card for the coming stage; the stage page and the inbox
// open the sheet), the team availability matrix with its views (the coach
// view, the race desk and the races overview host the team availability card;
// the coach view opens the condition sheet for a rider of its own list) and
// the mappings of answers and condition words.
#include "app/features/stage_lineups/views/availability_look.h"
#include "app/core/lineups/availability_matrix.h"
#include "app/features/stage_lineups/views/availability_matrix_view.h"
#include "app/features/stage_lineups/views/availability_sheet.h"
#include "app/features/stage_lineups/views/availability_texts.h"
#include "app/features/stage_lineups/views/condition_sheet.h"
#include "app/features/stage_lineups/views/stage_availability_card.h"
#include "app/features/stage_lineups/views/team_availability_card.h"
