#pragma once

// What other features place on the peloton's pages: the rider sheet's
// sign-on request action (the team invites area installs it).
#include "app/features/peloton/v2/rider_contact_actions.h"
