#pragma once

// What other areas share of stage line-ups and availability: the rider's
// stage availability card and sheet (the races overview hosts the card for the
// coming stage; the stage page and the inbox open the sheet), the team
// availability matrix with its views (the coach view, the race desk and the
// races overview host the team availability card; the coach view opens the
// condition sheet for a rider of its own list) and the mappings of answers
// and condition words.
#include "app/features/stage_lineups/availability/availability_look.h"
#include "app/features/stage_lineups/availability/availability_matrix.h"
#include "app/features/stage_lineups/availability/availability_matrix_view.h"
#include "app/features/stage_lineups/availability/availability_sheet.h"
#include "app/features/stage_lineups/availability/availability_texts.h"
#include "app/features/stage_lineups/availability/condition_sheet.h"
#include "app/features/stage_lineups/availability/stage_availability_card.h"
#include "app/features/stage_lineups/availability/team_availability_card.h"
