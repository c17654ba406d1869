#pragma once

// What other features share of rival teams: the record, the service with its
// provider and the rival's card with the route it leads to.
#include "app/features/competitor/models/competitor_team.h"
#include "app/features/competitor/services/competitor_service.h"
#include "app/features/competitor/views/competitor_team_card.h"
