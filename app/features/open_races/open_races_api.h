#pragma once

// What other features share of the weekday open races: their rules (events,
// status, payouts, labels) and the service that lists, counts, saves,
// cancels and settles them.
#include "app/features/open_races/models/weekday_event.h"
#include "app/features/open_races/services/weekday_race_service.h"
