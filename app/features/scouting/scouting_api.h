#pragma once

// What other features share of scouting: the scouting service with its
// records and the rider's transfer preferences; the saved rider searches
// (their record, service and sheet), which the peloton directory keeps its
// saved views in.
#include "app/features/scouting/models/rider_search_spec.h"
#include "app/features/scouting/services/saved_search_service.h"
#include "app/features/scouting/services/scouting_service.h"
#include "app/features/scouting/widgets/saved_searches_sheet.h"
