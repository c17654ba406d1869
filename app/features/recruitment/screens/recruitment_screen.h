#pragma once

#include <QWidget>

class QTabBar;

namespace qor {

class ApplicationsTab;
class FreeAgentsTab;

// "/recruitment": the team's applications inbox and the free agents, as two
// tabs ("Applications", "Free agents"); the initial tab is clamped to 0 or 1.
class RecruitmentScreen : public QWidget {
  Q_OBJECT
 public:
  explicit RecruitmentScreen(int initialTab = 0, QWidget* parent = nullptr);

  int currentTab() const;
  ApplicationsTab* applications() const { return applications_; }
  FreeAgentsTab* freeAgents() const { return freeAgents_; }

 private:
  QTabBar* tabs_ = nullptr;
  ApplicationsTab* applications_ = nullptr;
  FreeAgentsTab* freeAgents_ = nullptr;
};

}  // namespace qor
