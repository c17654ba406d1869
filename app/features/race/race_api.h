#pragma once

// What other features share of the weekday open races: their rules (events,
// status, payouts, labels), the service that lists, counts, saves, cancels
// and settles them, and the race page.
#include "app/features/race/models/weekday_event.h"
#include "app/features/race/screens/race_detail_screen.h"
#include "app/features/race/services/weekday_race_service.h"
