#pragma once

#include "app/core/stages/stage_page_data.h"
#include "app/core/widgets/qor_screen.h"

#include <QPointer>

#include <memory>
#include <optional>

class QScrollArea;
class QTabBar;

namespace qor {

class QorTabBarView;
class QorTextLine;
class StageHeader;
class StagePastWinnersSection;
class StageResultsTab;
class StageStartlistTab;
class StageTacticsView;

// "/stage/:id": one stage of the league. The app bar (back, "Stage <n> —
// <name>" and below it the world and the route; "Stage" until a stage is
// loaded) with the tab bar under it, then the stage header, which scrolls
// away above the pages of the five tabs: "Overview" (the route's profile,
// points and facts, the past winners, the favourites and, for a league admin
// with route facts, the route profile card), "Briefing", "Race plan" (the
// team's line-up and plan; the team is the route's "team" query, else the
// rider's status's team), "Start list" and "Results".
// The page loads one StagePageData and hands the same value to every
// section; a revisit 60 s or more after the last load (or after a reconnect
// or a league change while hidden) reloads it quietly, never while a load
// runs or after a failed one (only "Retry" does); a reload keeps the tab
// and the sections' state. After an admin stores or clears the route's
// profile only the route facts are read again. Back goes back where the
// page came from, else (once unsaved edits are confirmed away) to
// "/next-race". View keys "stage-page", "stage-page-back",
// "stage-page-title", "stage-page-facts", "stage-page-tabs",
// "stage-page-loading", "stage-page-not-found", "stage-page-next-race".
class StageDetailScreen : public QorScreen {
  Q_OBJECT
 public:
  static constexpr int kOverviewTabIndex = 0;
  static constexpr int kBriefingTabIndex = 1;
  static constexpr int kRacePlanTabIndex = 2;
  static constexpr int kStartlistTabIndex = 3;
  static constexpr int kResultsTabIndex = 4;

  StageDetailScreen(QString id, int initialTab, std::optional<QString> team, QWidget* parent = nullptr);

  struct Data {
    std::shared_ptr<const StagePageData> page;  // none: no such stage
    bool isAdmin = false;                       // a league admin
  };
  const std::optional<Data>& data() const { return data_; }
  // The selected tab (0..4); -1 before the page is built.
  int currentTab() const;
  StageHeader* header() const;
  StageTacticsView* tactics() const;
  StageResultsTab* results() const;
  StageStartlistTab* startlist() const;
  QWidget* overview() const { return overview_; }
  // The one scroll area of the page (the header and the tab's content, under the tab bar).
  QScrollArea* scrollArea() const;

  // Reads the route facts again (after an admin stored or cleared the
  // route's profile) and swaps them into the page data.
  void reloadRoute();
  void revisited() override;
  bool keepsFreshOnRevisit() const override { return true; }

 Q_SIGNALS:
  void routeReloaded();

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;
  QWidget* createLoadingView() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;

 private:
  static QCoro::Task<> leave(QPointer<StageDetailScreen> self);
  static QCoro::Task<> rereadRoute(QPointer<StageDetailScreen> self);
  void showNotFound();
  void buildPage();
  void fillTitle();
  QWidget* buildOverview();
  std::optional<QString> plannedTeam() const;

  QString id_;
  int initialTab_ = 0;
  std::optional<QString> team_;
  std::optional<Data> data_;
  QorTextLine* title_ = nullptr;
  QorTextLine* facts_ = nullptr;
  QPointer<QWidget> page_;
  QPointer<QTabBar> tabs_;
  QPointer<QorTabBarView> pages_;
  QPointer<QScrollArea> scroll_;
  QPointer<QWidget> tabStrip_;  // under the title, once the page is built
  QPointer<StageHeader> header_;
  QPointer<QWidget> overviewSlot_;
  QPointer<QWidget> overview_;
  QPointer<StageTacticsView> tactics_;
  QPointer<StageStartlistTab> startlist_;
  QPointer<StageResultsTab> results_;
  // What the overview was built from: it is built again only when these change.
  std::optional<RouteFacts> overviewFacts_;
  bool overviewAdmin_ = false;
};

}  // namespace qor
