#pragma once

#include "app/core/calendar/calendar_service.h"
#include "app/core/league/records/standings_latest.h"
#include "app/core/stages/stage_results_api.h"
#include "app/core/widgets/qor_screen.h"
#include "app/features/home/models/home_board_model.h"
#include "lib/base/load_ticket.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

namespace qor {

class LeagueHomeGrid;

// The home of league mode at "/league": the own division's latest
// standings, the home board, the next and the last stage, the last stage's
// results in the own division and one neighbouring division's standings,
// shown as the countdown and podium heroes, the standings and stories cards
// and, for a team inside the league, the market watch section.
//
// Loads overlap (a revisit, a cache change, a new season progress): each
// field keeps the answer of the latest load started for it, older answers
// and failures are dropped, and a failed reload keeps what is shown.
class LeagueHomeScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit LeagueHomeScreen(QWidget* parent = nullptr);
  ~LeagueHomeScreen() override;

  const std::optional<StandingsLatest>& standings() const { return standings_; }
  const std::optional<StandingsLatest>& neighbourStandings() const { return neighbour_; }
  const std::optional<HomeBoardModel>& board() const { return board_; }
  const std::optional<Stage>& nextStage() const { return nextStage_; }
  const std::optional<Stage>& lastStage() const { return lastStage_; }
  const std::optional<StageResultsView>& lastResults() const { return lastResults_; }
  bool loadingFirst() const { return loading_; }
  bool standingsFailed() const { return standingsFailed_; }
  bool boardFailed() const { return boardFailed_; }
  bool outsideLeague() const { return outside_; }
  // Loads of the stages or results still running.
  int stagesInFlight() const { return stagesInFlight_; }

  // Sets loading, clears both failures and loads again (the heroes' and cards' retry).
  void retry();
  void revisited() override;
  bool keepsFreshOnRevisit() const override { return true; }

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showContent() override;

 private:
  struct Loaded;
  void keep(const Loaded& loaded);
  void onCacheChanged();
  QCoro::Task<> loadStages();
  QCoro::Task<> loadOther(StandingsLatest standings);
  void rebuild();
  QWidget* buildGrid(bool wide);
  // The tab the grid's card of that name shows now (0 without one).
  int shownTab(const QString& card) const;
  void clearForUser(const std::optional<QString>& user);

  std::optional<StandingsLatest> standings_;
  std::optional<StandingsLatest> neighbour_;
  std::optional<HomeBoardModel> board_;
  std::optional<Stage> nextStage_;
  std::optional<Stage> lastStage_;
  std::optional<StageResultsView> lastResults_;
  std::optional<QString> resultsStageId_;  // the stage lastResults_ belong to
  std::optional<QString> resultsKeyInFlight_;
  std::optional<QString> user_;
  bool loading_ = true;
  bool standingsFailed_ = false;
  bool boardFailed_ = false;
  bool podiumSeen_ = false;
  bool outside_ = false;
  bool primed_ = false;
  bool changedWhileHidden_ = false;
  // The latest load started for each field; an answer of an older one is dropped.
  LoadTickets nextLoads_;
  LoadTickets lastLoads_;
  LoadTickets resultsLoads_;
  LoadTickets otherLoads_;
  int stagesInFlight_ = 0;
  // Podiums that played their entrance in this run: a rebuild shows them at rest.
  QSet<QString> podiumsPlayed_;
  bool tablePlayed_ = false;
  bool pipsPlayed_ = false;
  QPointer<QWidget> column_;
  QPointer<QWidget> page_;
  QPointer<LeagueHomeGrid> grid_;
  QPointer<QWidget> market_;
};

}  // namespace qor
