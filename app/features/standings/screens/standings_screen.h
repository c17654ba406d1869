#pragma once

#include "app/core/league/records/standings_latest.h"
#include "app/core/widgets/qor_screen.h"
#include "app/features/standings/screens/standings_boards_view.h"
#include "app/features/standings/models/standings_v2_data.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace qor {

// "/standings": the latest standings of one division of the latest season
// in the shell's four tabs (Overview, Jerseys, Teams, History), with the
// division chips, the links to the hall of fame and the season overview, and
// Refresh (a quiet load past the cache). The league cache's copy shows at
// once; revisits, reconnects and cache changes while shown reload quietly. Every load and division switch runs
// under the screen base's one generation, so only the newest one applies
// (a loud load cannot undo a chip tapped meanwhile). After every new set of
// boards it asks once for the user's home board (again after a failure) and
// for the shown division's stage history.
class StandingsScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit StandingsScreen(QWidget* parent = nullptr);
  ~StandingsScreen() override;

  const std::optional<QString>& divisionId() const { return divisionId_; }
  const std::optional<LeagueSeason>& season() const { return season_; }
  bool boardsLoading() const { return loading_; }
  bool hasError() const { return static_cast<bool>(error_); }
  const QList<TeamStandingRow>& teams() const { return latest_.teams; }
  // The division to ask the cache for: none for the default division.
  std::optional<QString> askFor(const std::optional<QString>& id) const;
  std::optional<QString> historyKey() const;
  StandingsV2Data v2() const;
  // A chip: nothing without a season or for the shown division.
  void selectDivision(const QString& id);
  // The subtitle of the cards; none while loading with no season.
  std::optional<QString> subtitle() const;
  const StandingsViewState& viewState() const { return *view_; }

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  std::chrono::seconds revisitMaxAge() const override { return std::chrono::seconds(0); }
  bool keepsFreshOnRevisit() const override { return true; }

 private:
  QWidget* buildTab(int index);
  QWidget* buildHeader();
  // The tab's Refresh button, owned by `host` (rebuilt with the tab).
  QWidget* refreshAction(QWidget* host);
  void apply(const StandingsLatest& latest);
  void settle(const StandingsLatest& latest);
  void fail(std::exception_ptr error);
  void rebuild();
  void onCacheChanged();
  void loadV2();
  static QCoro::Task<> readBoard(QPointer<StandingsScreen> self);
  static QCoro::Task<> readHistory(QPointer<StandingsScreen> self, QString key, QString divisionId, QString seasonId,
                                   QString stamp);

  bool loading_ = true;
  std::exception_ptr error_;
  std::optional<LeagueSeason> season_;
  std::optional<QString> divisionId_;
  std::optional<QString> myDivisionId_;
  StandingsLatest latest_;
  QHash<QString, StandingsHistory> histories_;
  QSet<QString> failedHistoryKeys_;
  QSet<QString> loadingHistoryKeys_;
  std::optional<HomeBoardModel> board_;
  bool boardRequested_ = false;
  bool switching_ = false;
  bool v2Queued_ = false;
  // The jersey choice, "Show all" and the past seasons survive rebuilds.
  std::shared_ptr<StandingsViewState> view_ = std::make_shared<StandingsViewState>();
};

}  // namespace qor
