#pragma once

#include "app/features/race_builder/models/race_builder_models.h"
#include "lib/base/load_ticket.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QComboBox;
class QStackedWidget;
class QTabBar;

namespace qor {

class QorTabBarView;
class WeekdayRacesTab;

// The race builder for league admins: a tab "League stages" with a season
// picker over the stage list of the chosen season (RaceBuilderTab), and a
// tab "Weekday races" (WeekdayRacesTab).
//
// It follows the signed-in user's team context and asks the backend for
// nothing until that context says league admin: everyone else sees only
// "The race manager is for league admins.". Another user, or the admin
// role lost, takes everything down and drops the loads on their way.
//
// The season list is read once the admin is known (only its newest read
// lands); a failed read shows the error with Retry, never an empty
// picker. The stage list is built for the chosen season and built anew for
// another one, so nothing of one season's list carries to the next.
//
// View keys: "race-builder-hub", "race-builder-admin-only", "rb-tabs" (tab
// data "rb-tab-league", "rb-tab-weekday"), "rb-seasons-loading",
// "rb-seasons-error", "rb-seasons-empty", "builder-season-<id>" (the
// picker), "rb-stage-list-<id>" (the frame of the chosen season's list).
class RaceBuilderHub : public QWidget {
  Q_OBJECT
 public:
  explicit RaceBuilderHub(QWidget* parent = nullptr);
  ~RaceBuilderHub() override;

  // The tabs are shown (the context says league admin).
  bool isOpen() const { return tabs_ != nullptr; }
  const QList<BuilderSeason>& seasons() const { return seasons_; }
  const std::optional<QString>& chosenSeasonId() const { return chosen_; }
  const std::exception_ptr& seasonsFailure() const { return failure_; }
  bool seasonsLoading() const { return loading_; }
  WeekdayRacesTab* weekdayTab() const { return weekday_; }

  // Reads the season list again (Retry); nothing while the hub is shut.
  QCoro::Task<> loadSeasons();
  // Shows the stage list of the listed season `seasonId`.
  void chooseSeason(const QString& seasonId);
  // 0 for "League stages", 1 for "Weekday races".
  void showTab(int index);
  int currentTab() const;

 Q_SIGNALS:
  // The season list landed (or failed) and is shown.
  void seasonsSettled();

 private:
  static QCoro::Task<> runSeasons(QPointer<RaceBuilderHub> self, LoadTicket ticket);
  void contextChanged();
  void open();
  void shut();
  void showSeasons();
  void showStageList();

  std::optional<QString> admin_;
  LoadTickets tickets_;
  bool loading_ = false;
  QList<BuilderSeason> seasons_;
  std::optional<QString> chosen_;
  std::exception_ptr failure_;

  QWidget* notice_ = nullptr;
  QWidget* shell_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QorTabBarView* pages_ = nullptr;
  QWidget* leaguePage_ = nullptr;
  QWidget* seasonsView_ = nullptr;
  QComboBox* picker_ = nullptr;
  QWidget* stageList_ = nullptr;
  WeekdayRacesTab* weekday_ = nullptr;
};

}  // namespace qor
