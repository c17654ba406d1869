#pragma once

// What other features use of the team radio: the presence records, the
// backend calls, the shared presence of a team, the speaking request and
// the freshness badge.
#include "app/features/radio_presence/controllers/radio_presence_controller.h"
#include "app/features/radio_presence/controllers/radio_speaking_request.h"
#include "app/features/radio_presence/models/radio_presence.h"
#include "app/features/radio_presence/services/radio_presence_service.h"
#include "app/features/radio_presence/views/radio_live_badge.h"
