#pragma once

// What other features share of the broadcast ceremonies: the stage podium
// (its records, the scene to embed and the page to open), the stinger that
// runs a navigation under a sweeping band, and the season opener.
#include "app/core/feedback/broadcast/broadcast_team.h"
#include "app/features/broadcast/models/broadcast_podium_records.h"
#include "app/features/broadcast/views/broadcast_podium.h"
#include "app/features/broadcast/models/opener_stage.h"
#include "app/features/broadcast/services/season_opener.h"
#include "app/features/broadcast/services/stinger.h"
