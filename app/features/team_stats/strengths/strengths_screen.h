#pragma once

#include "app/core/rider/power_profile.h"
#include "app/features/team_stats/models/team_stats_models.h"
#include "app/features/team_stats/views/team_stats_frame.h"

#include <QDateTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class TeamStatsApi;

// What the strengths page shows of one squad (or the whole team): the
// overview and, for staff, the power profile (none when it could not be read).
struct StrengthsData {
  TeamStatsOverview overview;
  std::optional<PowerProfile> power;
};

// Reads the overview and, only when it grants staff, the power profile; a
// failed power read leaves the profile out and the page still shows.
QCoro::Task<StrengthsData> loadStrengths(TeamStatsApi* api, QString teamId, std::optional<QString> squadId);

// The body of the page for loaded data ["strengths-body"]: the role depth
// card and the sections column ["strengths-sections"] (power for staff,
// category, age, radar), side by side 3 : 2 in an expanded window, else
// stacked. `now` is the local time the ages are counted at.
QWidget* strengthsBody(const TeamStatsScope& scope, const StrengthsData& data, const QDateTime& now);

// "Strengths and gaps" (route "/team-stats/strengths?squad=<id>"): what
// each role of a squad, or of the whole team, can count on. The squad
// switcher offers the whole team; every choice loads again.
class StrengthsScreen : public QWidget {
  Q_OBJECT
 public:
  explicit StrengthsScreen(std::optional<QString> squadId, QWidget* parent = nullptr);
  TeamStatsFrame* frame() const { return frame_; }

 private:
  TeamStatsFrame* frame_;
};

}  // namespace qor
