#pragma once

#include "app/core/league/records/league_season.h"
#include "app/core/league/records/team_summary.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace qor {

// One italic press headline about the user's team (its place after the
// latest completed stage, its move and its points); nothing, taking no
// space, when there is no headline. Follows the season progress.
class HomePressLine : public QWidget {
  Q_OBJECT
 public:
  HomePressLine(TeamSummary team, std::optional<LeagueSeason> season, QWidget* parent = nullptr);
  // The headline shown, or none.
  std::optional<QString> headline() const { return headline_; }

 private:
  void rebuild();

  TeamSummary team_;
  std::optional<LeagueSeason> season_;
  std::optional<QString> headline_;
  QLabel* text_;
};

}  // namespace qor
