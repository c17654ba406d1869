#include "app/features/recruitment/screens/recruitment_screen.h"

#include "app/core/widgets/motion/qor_tab_bar_view.h"
#include "app/core/widgets/qor_tab_bar.h"
#include "app/features/economy/economy_api.h"
#include "app/features/recruitment/screens/applications_tab.h"
#include "app/features/recruitment/screens/free_agents_tab.h"
#include "lib/ui/layout/layout_builder.h"

#include <QTabBar>

#include <algorithm>

namespace qor {

RecruitmentScreen::RecruitmentScreen(int initialTab, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("recruitment-screen"));
  tabs_ = new QorTabBar;
  tabs_->setObjectName(QStringLiteral("recruitment-tabs"));
  tabs_->addTab(QStringLiteral("Applications"));
  tabs_->addTab(QStringLiteral("Free agents"));
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  const int tab = std::clamp(initialTab, 0, 1);
  applications_ = new ApplicationsTab;
  freeAgents_ = new FreeAgentsTab;
  auto* view = new QorTabBarView(tabs_, {applications_, freeAgents_});
  tabs_->setCurrentIndex(tab);
  view->setCurrentIndex(tab);
  Column{new EconomyTitleBar(QStringLiteral("Recruitment")), tabs_, grow(view)}.into(this);
}

int RecruitmentScreen::currentTab() const {
  return tabs_->currentIndex();
}

}  // namespace qor
