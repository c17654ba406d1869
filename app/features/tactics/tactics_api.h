#pragma once

// What other features use of the tactics screen: the races overview shows
// it on its second tab, and shares its choice of the next stage.
#include "app/features/tactics/models/next_stage_tactics.h"
#include "app/features/tactics/screens/tactics_screen.h"
#include "app/features/tactics/views/next_stage_header.h"
