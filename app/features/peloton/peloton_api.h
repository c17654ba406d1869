#pragma once

// What other features place on the peloton's pages: the rider sheet's
// sign-on request action (the team invites area installs it).
#include "app/features/peloton/v2/rider_contact_actions.h"
// The rider's energy trace panel, which the data hub embeds.
#include "app/features/peloton/v2/rider_energy_trace_loader.h"
