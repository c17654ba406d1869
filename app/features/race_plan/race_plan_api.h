#pragma once

// What other features share of the race plan: the plan model and its JSON
// form (the team's default tactics use the same form), the team's plan view
// of a stage, the records the plan service reads, the service itself, and the
// small views the line-up board and the default tactics view show.
#include "app/core/lineups/race_role.h"
#include "app/features/race_plan/models/key_moment.h"
#include "app/features/race_plan/models/phase_trigger.h"
#include "app/features/race_plan/models/plan_phase.h"
#include "app/features/race_plan/models/race_plan.h"
#include "app/features/race_plan/models/stage_plan_view.h"
#include "app/features/race_plan/models/coach_view.h"
#include "app/features/race_plan/models/race_desk.h"
#include "app/features/race_plan/models/briefing_facts.h"
#include "app/features/race_plan/services/race_plan_service.h"
#include "app/features/race_plan/views/plan_dial_control.h"
#include "app/features/race_plan/views/race_role_menu.h"
#include "app/features/race_plan/views/plan_tiles.h"
#include "app/features/race_plan/views/plan_read_parts.h"
#include "app/features/race_plan/views/plan_read_view.h"
#include "app/features/race_plan/views/plan_editor.h"
#include "app/features/race_plan/views/plan_sheets.h"
#include "app/features/race_plan/views/stage_plan_section.h"
