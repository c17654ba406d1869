#pragma once

// What other features use of race calls: the call words and records, the
// calls controller of one race, its cards, the call keys and the deck link.

// Call keys: the records and the app-wide backend calls.
#include "app/features/race_calls/models/call_key.h"
#include "app/features/race_calls/models/call_key_result.h"
#include "app/features/race_calls/services/call_key_api.h"
