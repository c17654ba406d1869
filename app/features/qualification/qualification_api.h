#pragma once

// What other features use of qualification: the service that reads and
// spends a club's points (summary, step-up, race eligibility, entry request,
// race awards), the admins' request service, and the views they place: the
// qualification card and the step-up card (team pages), the registration
// request panel (race pages).
#include "app/features/qualification/models/qualification_summary.h"
#include "app/features/qualification/models/race_award.h"
#include "app/features/qualification/models/race_eligibility.h"
#include "app/features/qualification/models/step_up_status.h"
#include "app/features/qualification/services/admin_request_service.h"
#include "app/features/qualification/services/qualification_service.h"
#include "app/features/qualification/views/qualification_card.h"
#include "app/features/qualification/views/registration_request_panel.h"
#include "app/features/qualification/views/step_up_card.h"
