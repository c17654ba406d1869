#pragma once

// What other features share of rider notes: the sheet of a rider's
// development notes, which the roster's rider menu opens.
#include "app/features/rider_notes/views/rider_notes_view.h"
