#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/data_hub/models/data_hub_data.h"

#include <QPointer>

#include <optional>

namespace qor {

class QorRefreshButton;

// "/data-hub": league data for the signed-in user on one page. The general
// classification of the latest standings, the latest scored stage's
// results, the user's form and energy trace, and the way to the data
// export; team staff also get their team's numbers and season history
// first. A league cache change reloads quietly (only while no load runs);
// the Refresh button, and the error's "Retry", load again past
// the caches. Only the newest load changes what is shown: the screen base
// numbers its loads, so a quiet load that ends after a forced one is dropped.
// View keys: "data-hub-screen", "data-hub-refresh", "data-hub-loading",
// "data-hub-header", "data-hub-error", "data-hub-retry",
// "hub-numbers-<team>", "hub-history", "hub-gc",
// "hub-gc-row-<n>", "hub-gc-empty", "hub-stage-label", "hub-stage-empty"
// (the latest stage's results board, "stage-results-board-loader"),
// "data-hub-form-estimated", "hub-form", "hub-form-<column>",
// "hub-form-empty", "hub-energy", "hub-energy-empty",
// "data-hub-export-link".
class DataHubScreen : public QorDataScreen<DataHubData> {
  Q_OBJECT
 public:
  explicit DataHubScreen(QWidget* parent = nullptr);
  // The team whose numbers and history show: the team context's current
  // team when its capabilities hold a staff one.
  static std::optional<QString> staffTeamId();

 protected:
  QCoro::Task<DataHubData> fetchData(LoadOptions options) override;
  void showContent() override;
  QWidget* createLoadingView() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;

 private:
  QWidget* header(const std::optional<LeagueSeason>& season);
  void followLoading();

  QPointer<QorRefreshButton> refresh_;
};

}  // namespace qor
