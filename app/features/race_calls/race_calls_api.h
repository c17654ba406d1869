#pragma once

// What other features use of race calls: the call words and records, the
// calls controller of one race, its cards, the call keys and the deck link.
#include "app/features/race_calls/controllers/race_calls_controller.h"
#include "app/features/race_calls/models/race_call_feed_state.h"
#include "app/features/race_calls/models/race_call_records.h"
#include "app/features/race_calls/models/race_call_words.h"
#include "app/features/race_calls/services/race_call_api.h"
#include "app/features/race_calls/services/race_call_feed.h"
