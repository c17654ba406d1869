#pragma once

#include "app/core/widgets/qor_data_screen.h"
#include "app/features/tactics/models/next_stage_tactics.h"

#include <QPointer>

namespace qor {

class StageTacticsView;

// The tactics of the next stage the user's team has to prepare: its header
// card above the stage's tactics (line-up and race plan), or, when there is
// nothing to plan, why: no season, the season paused, no team, no upcoming
// stage. It loads when it opens and on "Retry", never again by itself (no
// revisit, reconnect or cache change reloads it). While loading it shows a
// spinner; a failed load says "Couldn't load tactics" with "Retry".
// View keys "tactics-screen", "tactics-loading", "tactics-failed" with
// "tactics-retry", "tactics-no-season", "tactics-on-hold", "tactics-no-team",
// "tactics-no-stage" and "tactics-page" (the stage's tactics).
class TacticsScreen : public QorDataScreen<NextStageTactics> {
  Q_OBJECT
 public:
  explicit TacticsScreen(QWidget* parent = nullptr);

  void revisited() override;
  // The next stage's tactics while they are shown, else null.
  StageTacticsView* tacticsView() const;

 protected:
  QCoro::Task<NextStageTactics> fetchData(LoadOptions options) override;
  void showContent() override;
  QWidget* createLoadingView() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;

 private:
  QPointer<QWidget> page_;
  QPointer<StageTacticsView> view_;
  std::optional<NextStageTactics> pageOf_;  // what page_ was built for
};

}  // namespace qor
