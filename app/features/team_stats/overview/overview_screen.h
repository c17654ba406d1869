#pragma once

#include "app/features/team_stats/views/team_stats_frame.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// "Team stats" (route "/team-stats?squad=<id>") ["team-stats-page"]: what a
// squad, or the whole team, is good at, where it is thin and who could fill
// the gap, with cards leading to the strengths, recruiting, attendance and
// standings pages. A team without squads sees its whole team.
class TeamStatsScreen : public QWidget {
  Q_OBJECT
 public:
  explicit TeamStatsScreen(std::optional<QString> squadId, QWidget* parent = nullptr);
  TeamStatsFrame* frame() const { return frame_; }

 private:
  TeamStatsFrame* frame_;
};

}  // namespace qor
