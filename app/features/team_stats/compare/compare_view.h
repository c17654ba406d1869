#pragma once

#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QWidget>

#include <functional>

namespace qor {

// The comparison of two squads ["compare-view"]: the comparison card
// ["compare-card"] (the two heads around the radar, then the table of seven
// rows) and the side column ["compare-side"] with the idea card
// ["compare-idea"] and the role ["compare-roles"] and attendance
// ["compare-attendance"] sections, side by side in an expanded window, else
// stacked. With an idea and the right to manage, "Propose" opens the move
// sheet for it and a sent proposal runs `reload`. `year` is the one the
// ages are counted in. The view keeps no state of its own.
QWidget* compareView(const TeamStatsScope& scope, const SquadCompare& data, std::function<void()> reload, int year);

}  // namespace qor
