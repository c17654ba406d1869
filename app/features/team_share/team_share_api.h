#pragma once

// What other areas place of the team's sharing: the team hub's public page
// line and share step row, the privacy settings' public listing switch, and
// the share sheet itself.
#include "app/features/team_share/views/public_listing_switch.h"
#include "app/features/team_share/views/public_page_line.h"
#include "app/features/team_share/views/share_sheet_body.h"
#include "app/features/team_share/views/share_step_row.h"
