#pragma once

// What other features use of the stage page: the tactics a team prepares
// for one stage (line-up and race plan), which the tactics screen shows for
// the next stage under its own header.
#include "app/features/stage_page/views/stage_tactics_view.h"
