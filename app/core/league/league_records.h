#pragma once

// The league's shared records in one include: seasons, standings, the home
// summary, roster rows, team summaries, stages and the peloton directory's
// entries. Each record has its own header under app/core/models.

#include "app/core/models/home_summary.h"
#include "app/core/models/jersey_standing_row.h"
#include "app/core/models/league_season.h"
#include "app/core/models/league_stage.h"
#include "app/core/models/my_roster_row.h"
#include "app/core/models/own_slate.h"
#include "app/core/models/peloton_division.h"
#include "app/core/models/peloton_rider_entry.h"
#include "app/core/models/peloton_rider_profile.h"
#include "app/core/models/peloton_team_entry.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/models/season_division.h"
#include "app/core/models/season_status.h"
#include "app/core/models/standings_latest.h"
#include "app/core/models/team_requirement.h"
#include "app/core/models/team_roster_entry.h"
#include "app/core/models/team_standing_row.h"
#include "app/core/models/team_summary.h"

#include <QHash>
#include <QString>

namespace qor {

// Rider id -> the id of the team the rider currently rides for.
using RiderTeamMap = QHash<QString, QString>;

}  // namespace qor
