#pragma once

// What other features place on the peloton's pages: the rider sheet's
// sign-on request action (the team invites area installs it); and what
// they read of its riders: the extras (Zwift data, jersey numbers, ZRL
// lines) and the figures beside a rider.
#include "app/features/peloton/services/peloton_stats_service.h"
#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/peloton_extras.h"
#include "app/features/peloton/v2/rider_contact_actions.h"
// The rider's energy trace panel, which the data hub embeds.
#include "app/features/peloton/v2/rider_energy_trace_loader.h"
