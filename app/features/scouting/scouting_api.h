#pragma once

// What other features share of scouting: the scouting service with its
// records and the rider's transfer preferences.
#include "app/features/scouting/services/scouting_service.h"
