#pragma once

#include "app/core/league/records/standings_latest.h"
#include "app/features/home/models/home_board_model.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class QorTabbedCard;

// The league home's standings card ("Standings"): a tab for the own
// division (with zones and moves) and one for the neighbouring division,
// each a TV table of the top five with "Full table"; the skeleton while
// the first load runs, the error row with "Retry" when it failed with
// nothing held, else the empty text for the season's state.
struct LeagueStandingsInputs {
  std::optional<StandingsLatest> standings;
  std::optional<StandingsLatest> neighbour;
  std::optional<QString> teamId;
  std::optional<DivisionRules> rules;
  QHash<QString, qint64> moves;
  bool loading = false;
  bool failed = false;
  std::function<void()> retry;
  std::optional<int> height;
  int initialTab = 0;    // the tab shown before a rebuild
  bool animate = true;   // the table's entrance (once a run)
};

class LeagueStandingsTabbed : public QWidget {
  Q_OBJECT
 public:
  explicit LeagueStandingsTabbed(LeagueStandingsInputs inputs, QWidget* parent = nullptr);
  QorTabbedCard* card() const { return card_; }

  // Goes to the standings branch ("/standings").
  static void openStandings(const QWidget* context);

 private:
  QWidget* panel(const std::optional<StandingsLatest>& standings, bool own);

  LeagueStandingsInputs inputs_;
  QorTabbedCard* card_;
};

}  // namespace qor
