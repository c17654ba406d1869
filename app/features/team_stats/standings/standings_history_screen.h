#pragma once

#include "app/features/team_stats/views/team_stats_frame.h"

#include <QString>

#include <optional>

namespace qor {

// "/team-stats/standings": one squad's standing in its current round, in the
// team stats frame (switcher, a squad needed), its body the standings of the
// chosen squad (key "standings-loader").
class StandingsHistoryScreen : public TeamStatsFrame {
  Q_OBJECT
 public:
  explicit StandingsHistoryScreen(std::optional<QString> squadId = std::nullopt, QWidget* parent = nullptr);
};

}  // namespace qor
