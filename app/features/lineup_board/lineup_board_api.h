#pragma once

// What other features use of the line-up board: its context and rules, the
// model and draft they edit, the rule checks, and the board view.
#include "app/features/lineup_board/models/board_context.h"
#include "app/features/lineup_board/models/lineup_board_model.h"
#include "app/features/lineup_board/models/lineup_checks.h"
#include "app/features/lineup_board/models/lineup_draft.h"
#include "app/features/lineup_board/views/lineup_board_view.h"
