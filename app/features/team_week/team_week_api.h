#pragma once

// What other features share of the team week: the week records, the service
// that reads them and the "THIS WEEK" section of one team.
#include "app/features/team_week/models/team_week.h"
#include "app/features/team_week/services/team_week_service.h"
#include "app/features/team_week/views/this_week_section.h"
