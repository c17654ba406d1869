#pragma once

#include <QPointer>
#include <QString>
#include "lib/base/clock.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QTabBar;
class QHBoxLayout;

namespace qor {

class QorTabBarView;
class RosterTab;
enum class TeamTabView;
class TodayTab;

// The team's hub at "/my-team": the title "My Team" with the team tools at
// its end (inline from a 1024 px window, else in the "Team tools" menu),
// the tabs "Today", "Roster" and, once the team views area installs them,
// "Tactics", "Training" and "Numbers", and their views in a page of at most
// 1200 px. A tool shows only when its page is built. It starts on "Today" every time
// it opens. The tabs follow the team context: the team's tabs are rebuilt
// when the shown team changes. The watchlist and the squad planner open for
// the team the tabs show (the viewed team while an admin views as one).
// The title bar's Refresh is Today's: it reloads Today while Today is shown.
class MyTeamScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kInlineToolsFrom = 1024;

  struct TeamTool {
    QString key;
    char16_t icon = 0;
    QString label;
    std::function<void()> onTap;
  };

  explicit MyTeamScreen(QWidget* parent = nullptr);

  std::vector<TeamTool> tools();
  bool toolsInline() const { return toolsInline_; }
  int currentTab() const;
  void setCurrentTab(int index);
  RosterTab* rosterTab() const { return roster_; }
  TodayTab* todayTab() const { return today_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> openTeamPage(QPointer<MyTeamScreen> self, QString name, QString noTeamText, QString segment);
  static QCoro::Task<> openToolsMenu(QPointer<MyTeamScreen> self);
  void rebuildTools();
  void push(const QString& location);
  static TeamTabView teamTabView(int which);
  QWidget* teamTab(int which);
  void fillTeamTabs();

  QTabBar* tabBar_ = nullptr;
  QorTabBarView* pages_ = nullptr;
  TodayTab* today_ = nullptr;
  RosterTab* roster_ = nullptr;
  // Tactics, training and numbers, built for `tabsTeam_`.
  QWidget* teamTabs_[3] = {};
  std::optional<QString> tabsTeam_;
  bool tabsFilled_ = false;
  QWidget* toolsHost_ = nullptr;
  QHBoxLayout* toolsLayout_ = nullptr;
  bool toolsInline_ = false;
  // The team's Discord prompt, offered once after the first frame for the own team.
  void offerTeamDiscord();
  bool discordOffered_ = false;
  bool framed_ = false;
  TimerHandle afterFirstFrame_;
};

}  // namespace qor
