#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QTabBar;

namespace qor {

class QorTabBarView;
class RaceBuilderTab;
class WeekdayRacesTab;

// The race builder for league admins: a tab "League stages" holding the
// stage console with its season picker (a RaceBuilderTab without a season),
// and a tab "Weekday races" (WeekdayRacesTab).
//
// It follows the signed-in user's team context and asks the backend for
// nothing until that context says league admin: everyone else sees only
// "The race manager is for league admins.". Another user, or the admin
// role lost, takes everything down and drops the loads on their way.
//
// View keys: "race-builder-hub", "race-builder-admin-only", "rb-tabs" (tab
// data "rb-tab-league", "rb-tab-weekday"), "rb-league-page".
class RaceBuilderHub : public QWidget {
  Q_OBJECT
 public:
  explicit RaceBuilderHub(QWidget* parent = nullptr);
  ~RaceBuilderHub() override;

  // The tabs are shown (the context says league admin).
  bool isOpen() const { return tabs_ != nullptr; }
  RaceBuilderTab* leagueTab() const { return league_; }
  WeekdayRacesTab* weekdayTab() const { return weekday_; }
  // The season the league stages show; none while the hub is shut.
  std::optional<QString> chosenSeasonId() const;
  // 0 for "League stages", 1 for "Weekday races".
  void showTab(int index);
  int currentTab() const;

 private:
  void contextChanged();
  void open();
  void shut();

  std::optional<QString> admin_;
  QWidget* notice_ = nullptr;
  QWidget* shell_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QorTabBarView* pages_ = nullptr;
  RaceBuilderTab* league_ = nullptr;
  WeekdayRacesTab* weekday_ = nullptr;
};

}  // namespace qor
