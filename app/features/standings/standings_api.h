#pragma once

// What other features use of the standings: the card that tells the season
// is on hold (the races overview shows it in place of the next stage, the
// stage page's header above its facts).
#include "app/features/standings/views/season_paused_notice.h"
