#pragma once

// What other areas and the season screens use of season management: the
// service that every season call goes through, the records it returns and
// their rules, and the season builder's operation table.
#include "app/features/season_admin/models/admin_division.h"
#include "app/features/season_admin/models/calendar_template.h"
#include "app/features/season_admin/models/season_basics.h"
#include "app/features/season_admin/models/season_movement.h"
#include "app/features/season_admin/models/season_readiness.h"
#include "app/features/season_admin/models/season_status_lines.h"
#include "app/features/season_admin/models/stage_tick_result.h"
#include "app/features/season_admin/services/season_admin_service.h"
#include "app/features/season_admin/services/season_builder_api.h"
#include "app/features/season_admin/views/season_builder_hooks.h"
