#pragma once

// What other features use of the stage page: the tactics a team prepares
// for one stage (line-up and race plan), which the tactics screen shows for
// the next stage under its own header.
#include "app/features/stage_page/views/stage_tactics_view.h"
// The route's overview (profile, points, facts) and the admin's route
// profile card, for the stage page's overview tab.
#include "app/features/stage_page/views/profile/stage_profile_view.h"
// The stage header's texts the races overview shares: the stage type's
// label and colour, and a start in the user's and the league's clocks.
#include "app/features/stage_page/views/header/stage_header_text.h"
// The results board of one stage that reads its own rows, which the data hub
// shows for the latest stage of the user's division.
#include "app/features/stage_page/views/results/stage_results_board_loader.h"
