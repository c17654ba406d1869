#pragma once

// What other features use of the stage page: the tactics a team prepares
// for one stage (line-up and race plan), which the tactics screen shows for
// the next stage under its own header.
#include "app/features/stage_page/views/stage_tactics_view.h"
// The route's overview (profile, points, facts) and the admin's route
// profile card, for the stage page's overview tab.
#include "app/features/stage_page/views/profile/stage_profile_view.h"
