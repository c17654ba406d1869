#pragma once

// What other features place of the live race sharing: the rider's
// live-sharing card (the settings page's training section).
#include "app/features/ds_live/views/live_cards.h"
