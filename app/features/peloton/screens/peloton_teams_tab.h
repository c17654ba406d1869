#pragma once

#include "app/features/peloton/screens/peloton_rider_columns.h"

#include "app/core/league/records/peloton_division.h"
#include "app/core/league/records/peloton_team_entry.h"
#include "app/features/peloton/v2/peloton_teams_directory.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

namespace qor {

class AdaptiveTable;
class PelotonTeamGrid;
class TeamStaffLookup;

// The body of the peloton screen's "Teams" tab: the season's teams as a grid
// of flip cards or a table, with a search field, a sort, four filters, the
// count of the season's teams, the legend of the table's short labels and a
// way to create a team. It shows what the screen gives it (the teams, their
// divisions, whether a load runs and the last failure) and keeps its own
// settings in the screen's `PelotonTeamsSettings`, so they survive the tab
// being built again.
//
// A failure with nothing loading shows only the error and "Retry"; no
// teams at all "No teams found."; filters that match nothing "No teams match
// these filters." under the toolbar and the filters. A tap on a team calls
// openTeam with it.
class PelotonTeamsTab : public QWidget {
  Q_OBJECT
 public:
  using OpenTeam = std::function<void(const PelotonTeamEntry&)>;

  PelotonTeamsTab(QList<PelotonTeamEntry> teams, QList<PelotonDivision> divisions, bool sharedLoading,
                  std::exception_ptr sharedError, std::function<void()> retry, OpenTeam openTeam,
                  std::shared_ptr<PelotonTeamsSettings> settings, TeamStaffLookup* staff = nullptr,
                  QWidget* parent = nullptr);
  ~PelotonTeamsTab() override;

  // A new answer of the screen's team load (or its start): the same tab shows
  // it with the current search, filters and sort, keeping its scroll place.
  void setShared(QList<PelotonTeamEntry> teams, QList<PelotonDivision> divisions, bool sharedLoading,
                 std::exception_ptr sharedError);

  enum class Shows { error, empty, directory };
  enum class Results { skeleton, noMatch, grid, table };
  Shows shows() const { return shows_; }
  Results results() const { return results_; }
  // The teams as listed now: filtered and sorted.
  const QList<PelotonTeamEntry>& shownTeams() const { return shown_; }
  int columns() const { return columns_; }
  const PelotonTeamsSettings& settings() const { return *settings_; }
  PelotonTeamGrid* grid() const { return grid_; }
  AdaptiveTable* table() const { return table_; }

  // Card columns for the width the results get: at most 3, tiles at least
  // 340 wide and 12 apart; on wide windows the 200 px filter panel and its
  // divider are taken off first.
  static int gridColumns(int availableWidth, bool compact);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  QWidget* buildHeader();
  QWidget* buildToolbar();
  void refresh();
  void refreshResults();
  void refreshFilters();
  void openFiltersSheet();
  QWidget* makeFilters();
  void change(const std::function<void(PelotonTeamsSettings&)>& edit);
  void updateCompact();

  QList<PelotonTeamEntry> teams_;
  QList<PelotonDivision> divisions_;
  bool loading_;
  std::exception_ptr error_;
  std::function<void()> retry_;
  QList<PelotonTeamColumn> teamColumns_ = pelotonTeamColumns();
  OpenTeam openTeam_;
  std::shared_ptr<PelotonTeamsSettings> settings_;
  TeamStaffLookup* staff_;

  Shows shows_ = Shows::directory;
  Results results_ = Results::grid;
  QList<PelotonTeamEntry> shown_;
  int columns_ = 1;
  bool compact_ = false;

  QVBoxLayout* outer_;
  QWidget* stateView_ = nullptr;  // the error or empty view when shown
  QWidget* body_ = nullptr;
  QLabel* count_ = nullptr;
  QWidget* countSkeleton_ = nullptr;
  QLineEdit* search_ = nullptr;
  QComboBox* sort_ = nullptr;
  QWidget* viewSwitch_ = nullptr;
  QToolButton* viewCards_ = nullptr;
  QToolButton* viewList_ = nullptr;
  QWidget* filtersButtonRow_ = nullptr;
  QWidget* filtersColumn_ = nullptr;
  QWidget* filtersDivider_ = nullptr;
  QVBoxLayout* filtersHolder_ = nullptr;
  QStackedWidget* resultsStack_ = nullptr;
  QWidget* skeleton_ = nullptr;
  int skeletonColumns_ = 0;
  QWidget* noMatch_ = nullptr;
  PelotonTeamGrid* grid_ = nullptr;
  AdaptiveTable* table_ = nullptr;
  QPointer<QWidget> sheetContent_;  // the filters inside the open sheet (compact)
};

}  // namespace qor
