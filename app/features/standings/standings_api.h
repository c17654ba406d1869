#pragma once

// What other features share of the standings pages: the notice that the
// season is on hold (the stage page's header shows it).
#include "app/features/standings/widgets/season_paused_notice.h"
