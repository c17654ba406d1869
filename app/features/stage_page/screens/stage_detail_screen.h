#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/lineups/lineup_records.h"
#include "app/core/stages/stage_page_data.h"
#include "app/core/widgets/qor_screen.h"

#include <QPointer>

#include <optional>

class QTabBar;

namespace qor {

class QorTabBarView;
class QorTextLine;
class StageResultsTab;
class StageTacticsView;

// "/stage/:id": the stage's page. For now it holds the app bar (back,
// "Stage <n> — <name>" and below it the world and the route), the race date,
// and two of the page's tabs: "Race plan" with the team's tactics for the
// stage (the line-up and the race plan) and "Results" with the stage's
// results by division and the team's review; the overview, briefing and start list tabs and the full stage
// header come with the stage pages area, which grows this screen. The
// route's results tab opens Results, any other the race plan. The team is
// the route's "team" query, else the team of the rider's stage status, else
// the user's team. Only the newest load applies and a failed reload keeps
// what is shown; a reload keeps the selected tab and the sections' state (an
// open plan edit stays). Back goes back where the page came from, else (once
// unsaved edits are confirmed away) to "/next-race".
// View keys "stage-page", "stage-page-back", "stage-page-title",
// "stage-page-facts", "stage-page-date", "stage-page-tabs",
// "stage-page-loading", "stage-page-not-found" and "stage-page-next-race".
class StageDetailScreen : public QorScreen {
  Q_OBJECT
 public:
  // The route's tab indices (the page's five tabs) of the tabs shown here.
  static constexpr int kRacePlanTabIndex = 2;
  static constexpr int kResultsTabIndex = 4;

  StageDetailScreen(QString id, int initialTab, std::optional<QString> team, QWidget* parent = nullptr);

  struct Data {
    std::optional<Stage> stage;  // none: no such stage
    std::optional<MyStageStatus> status;
    std::optional<QString> contextTeam;  // the user's team (or the team viewed as)
    std::optional<StagePageData> pageData;  // none when its read failed: the results tab reads the stage alone
    bool isAdmin = false;                   // a league admin (the results' "All" choice)
  };
  const std::optional<Data>& data() const { return data_; }
  // 0 the race plan, 1 the results; -1 before the page is built.
  int currentTab() const;
  StageTacticsView* tactics() const;
  StageResultsTab* results() const;

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;
  QWidget* createLoadingView() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;

 private:
  static QCoro::Task<> leave(QPointer<StageDetailScreen> self);
  void showNotFound();
  void buildPage(const Stage& stage);
  void fillHeader(const Stage& stage);
  std::optional<QString> plannedTeam() const;

  QString id_;
  int initialTab_ = 0;
  std::optional<QString> team_;
  std::optional<Data> data_;
  QorTextLine* title_ = nullptr;
  QorTextLine* facts_ = nullptr;
  QPointer<QWidget> page_;
  QPointer<QTabBar> tabs_;
  QPointer<StageTacticsView> tactics_;
  QPointer<StageResultsTab> results_;
  QPointer<QorTextLine> date_;
};

}  // namespace qor
