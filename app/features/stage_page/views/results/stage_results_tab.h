#pragma once

#include "app/core/stages/stage_page_data.h"
#include "app/core/stages/stage_results_api.h"
#include "app/features/stage_page/views/results/result_moments.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace qor {

class StageResultsBoard;

// The places moved in the success colour when climbed, the error colour when
// dropped, secondary text otherwise.
QColor moveColour(std::optional<qint64> placesMoved);

// One loaded view of a stage's results: the user's own result, the GC
// impact, the jerseys, the podium button, the board and the team table,
// under the classification reveal when the results are fresh.
// View keys "your-result-card", "stage-results-your-race", "stage-gc-impact",
// "stage-jersey-<jersey>", "stage-results-podium", "stage-team-<team>",
// "stage-results-division-pending".
class StageResultsPanel : public QWidget {
  Q_OBJECT
 public:
  StageResultsPanel(StageResultsView view, bool divisionView, bool myDivision, ResultMomentsContext moments,
                    QWidget* parent = nullptr);
  StageResultsBoard* board() const { return board_; }
  const StageResultsView& view() const { return view_; }

 private:
  QWidget* buildSections();
  void openPodium();

  StageResultsView view_;
  bool divisionView_;
  bool myDivision_;
  ResultMomentsContext moments_;
  StageResultsBoard* board_ = nullptr;
};

// The stage page's "Results" tab: the division chips ("division-<id>", and
// "division-all" with "All" for an admin or a stage without divisions), the
// results of the chosen division and below them the team's review of the
// stage. A stage without results explains why ("stage-results-empty").
// Only the latest load is shown; a quiet reload keeps what is shown and
// applies only for the division it was started for.
class StageResultsTab : public QWidget {
  Q_OBJECT
 public:
  StageResultsTab(StagePageData data, bool isAdmin, QWidget* reviewSection, QWidget* parent = nullptr);

  // The page reloaded: keeps the division while the new data has it, then
  // reloads quietly.
  void setPageData(StagePageData data);
  // Picks a division (none: the whole stage) and loads it with the spinner.
  void selectDivision(std::optional<QString> division);

  static std::optional<QString> defaultDivision(const StagePageData& data);
  const std::optional<QString>& division() const { return division_; }
  StageResultsPanel* panel() const { return panel_; }
  bool isLoading() const { return loading_; }

 private:
  static QCoro::Task<> load(QPointer<StageResultsTab> self, LoadTicket ticket, bool quiet);
  void rebuildSelector();
  void showArea(QWidget* widget);
  void showEmpty();

  StagePageData data_;
  bool isAdmin_;
  std::optional<QString> division_;
  LoadTickets loads_;
  bool loading_ = false;
  bool loaded_ = false;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> selector_;
  QPointer<QWidget> area_;
  QPointer<StageResultsPanel> panel_;
};

}  // namespace qor
