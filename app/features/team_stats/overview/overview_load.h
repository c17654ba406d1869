#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class TeamStatsApi;

// What one load of the overview gathers. Only the overview is sure to be
// there; each of the others is absent when it was not asked for or its read
// failed, and the cards that show it fall back to their empty forms.
struct OverviewData {
  TeamStatsOverview overview;
  std::optional<SquadAttendance> attendance;  // the last 10 races
  std::optional<SquadStandings> standings;    // a chosen squad only
  std::optional<RecruitIdeas> ideas;          // staff with roles to fill only
};

// Reads the overview first (its failure fails the load), then at once the
// attendance, the standings (with a squad) and, for staff, the recruiting
// ideas for the first three roles to fill other than domestique. A failure
// of any of those three only leaves its part out.
QCoro::Task<OverviewData> loadOverview(TeamStatsApi* api, QString teamId, std::optional<QString> squadId);

}  // namespace qor
