#pragma once

// The league's shared records in one include: seasons, standings, the home
// summary, roster rows, team summaries, stages and the peloton directory's
// entries. Each record has its own header under app/core/league/records.

#include "app/core/league/records/home_summary.h"
#include "app/core/league/records/jersey_standing_row.h"
#include "app/core/league/records/league_season.h"
#include "app/core/league/records/league_stage.h"
#include "app/core/league/records/my_roster_row.h"
#include "app/core/league/records/own_slate.h"
#include "app/core/league/records/peloton_division.h"
#include "app/core/league/records/peloton_rider_entry.h"
#include "app/core/league/records/peloton_rider_profile.h"
#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/league/records/season_division.h"
#include "app/core/league/records/season_status.h"
#include "app/core/league/records/standings_latest.h"
#include "app/core/league/records/team_requirement.h"
#include "app/core/league/records/team_roster_entry.h"
#include "app/core/league/records/team_standing_row.h"
#include "app/core/league/records/team_summary.h"

#include <QHash>
#include <QString>

namespace qor {

// Rider id -> the id of the team the rider currently rides for.
using RiderTeamMap = QHash<QString, QString>;

}  // namespace qor
