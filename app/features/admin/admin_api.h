#pragma once

// What the admin console uses of the people, team and support
// administration: the admin service and its rows, the user and team sheets,
// the support tickets tab, the Discord card, the tracker strip and the Zwift
// ID check queue.
#include "app/features/admin/services/admin_service.h"
#include "app/features/admin/services/league_role_edit.h"
#include "app/features/admin/tickets/admin_tickets_tab.h"
#include "app/features/admin/tracker/plane_views.h"
#include "app/features/admin/views/discord_admin_card.h"
#include "app/features/admin/views/team_detail_sheet.h"
#include "app/features/admin/views/user_detail_sheet.h"
#include "app/features/admin/zwift_checks/zwift_check_records.h"
#include "app/features/admin/zwift_checks/zwift_checks_backend.h"
