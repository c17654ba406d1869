#pragma once

// What other features share of renewals: the renewal record and service
// (the mail's actions answer through RenewalActions), and the Zwift ID ask
// that an action runs when the league refuses for a missing Zwift ID.
#include "app/features/renewals/models/renewal_offer.h"
#include "app/features/renewals/services/renewal_actions.h"
#include "app/features/renewals/services/renewal_service.h"
#include "app/features/renewals/services/zwift_id_retry.h"
