#pragma once

// What other features share of recruitment: the team application writes
// with their feedback (the mail's actions and the career page decide and
// withdraw through ApplicationActions).
#include "app/features/recruitment/services/application_actions.h"
#include "app/features/recruitment/services/application_gateway.h"
