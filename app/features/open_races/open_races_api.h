#pragma once

// What other features share of the weekday open races: their rules (events,
// status, payouts, labels), the service that lists, counts, saves, cancels
// and settles them, and the race page.
#include "app/features/open_races/models/weekday_event.h"
#include "app/features/open_races/screens/race_detail_screen.h"
#include "app/features/open_races/services/weekday_race_service.h"
