#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class TeamStatsApi;
class TeamStatsFrame;

// What the recruiting page shows of one squad (or the whole team): the
// overview and, for staff, the ideas (none: the user is not staff).
struct RecruitingData {
  TeamStatsOverview overview;
  std::optional<RecruitIdeas> ideas;
  // The ideas came from the server; without a gap nothing was asked, so the
  // squad's race time and open places are not known.
  bool ideasAsked = false;
};

// At most this many of the squad's gap roles are asked for, most needed first.
inline constexpr int kRecruitRolesAsked = 3;

// Reads the overview; only for staff, and only while a role is thin or a
// gap, the ideas for the first three gap roles. Staff without a gap get
// empty ideas without a further call.
QCoro::Task<RecruitingData> loadRecruiting(TeamStatsApi* api, QString teamId, std::optional<QString> squadId);

// "Recruiting ideas" (route "/team-stats/recruiting?squad=<id>"): people to
// approach for the roles a squad, or the whole team, lacks. The squad
// switcher offers the whole team; every choice loads again.
class RecruitingScreen : public QWidget {
  Q_OBJECT
 public:
  explicit RecruitingScreen(std::optional<QString> squadId, QWidget* parent = nullptr);
  TeamStatsFrame* frame() const { return frame_; }

 private:
  TeamStatsFrame* frame_;
};

}  // namespace qor
