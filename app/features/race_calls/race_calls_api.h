#pragma once

// What other features use of race calls: the call words and records, the
// calls controller of one race, its cards, the call keys, the deck link and
// the race deck card.

// Call keys: the records and the app-wide backend calls.
#include "app/features/race_calls/models/call_key.h"
#include "app/features/race_calls/models/call_key_result.h"
#include "app/features/race_calls/services/call_key_api.h"

// Race calls: words, records, feed, backend calls and the controller of one race.
#include "app/features/race_calls/controllers/race_calls_controller.h"
#include "app/features/race_calls/models/race_call_feed_state.h"
#include "app/features/race_calls/models/race_call_records.h"
#include "app/features/race_calls/models/race_call_words.h"
#include "app/features/race_calls/services/race_call_api.h"
#include "app/features/race_calls/services/race_call_feed.h"

// The deck: the race deck link and the press focus, the user's deck channel,
// the deck's backend calls, pairing codes, event times and open routes, and
// the app's hub.
#include "app/features/race_calls/controllers/deck_press_focus.h"
#include "app/features/race_calls/controllers/race_deck_link.h"
#include "app/features/race_calls/models/deck_codes.h"
#include "app/features/race_calls/models/deck_pairing.h"
#include "app/features/race_calls/services/app_deck_hub.h"
#include "app/features/race_calls/services/deck_api.h"
#include "app/features/race_calls/services/deck_me_channel.h"

// The race deck card and what it needs of the Stream Deck setup.
#include "app/features/race_calls/services/stream_deck_profiles.h"
#include "app/features/race_calls/views/race_deck_card.h"

// The race-day cards: the call pad (with the team radio's marks) and the live calls.
#include "app/features/race_calls/views/call_feed_card.h"
#include "app/features/race_calls/views/call_pad_card.h"
