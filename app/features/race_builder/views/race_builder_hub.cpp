/*
 * Shows the race builder's two tabs to league admins and a short notice to everyone else. Each
 * change of the team context goes through contextChanged(), which compares the admin's rider id
 * with the one kept in admin_ and calls shut() and open() only when it differs. The tabs exist
 * only between open() and shut(); outside that time their pointers are null, and the public
 * getters rely on this.
 */
#include "app/features/race_builder/views/race_builder_hub.h"

#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/qor_tab_bar_view.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_tab_bar.h"
#include "app/features/race_builder/views/race_builder_tab.h"
#include "app/features/race_builder/views/weekday_races_tab.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

#include <QVBoxLayout>

namespace qor {

namespace {

// The ignored horizontal size hint lets a long text shrink with the window instead of forcing a
// minimum width.
QorStateText* centredText(const QString& text, std::function<QColor()> colour, const QString& key) {
  auto* t = new QorStateText;
  t->setObjectName(key);
  t->setText(text);
  t->setTextFont(QorType::font(14));
  t->setColor(std::move(colour));
  t->setAlignment(Qt::AlignCenter);
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

}  // namespace

RaceBuilderHub::RaceBuilderHub(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("race-builder-hub"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { contextChanged(); });
  // The notice must exist before the first check: for a user who is not an admin, admin_ is
  // already empty, so contextChanged() returns early and would leave the page blank.
  shut();
  contextChanged();
}

RaceBuilderHub::~RaceBuilderHub() = default;

void RaceBuilderHub::contextChanged() {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  // The gate is the admin's own id: another admin signing in starts afresh too.
  const std::optional<QString> admin =
      context && context->isLeagueAdmin ? std::optional<QString>(context->riderId) : std::nullopt;
  // Context changes that keep the same admin stop here, so the tabs and whatever is being edited
  // in them survive.
  if (admin == admin_) return;
  admin_ = admin;
  shut();
  if (admin_) open();
}

void RaceBuilderHub::shut() {
  // Deletes at once rather than later, and the tabs and pages go with the shell as its children.
  // All pointers into it are cleared together, so isOpen() and the getters are right straight
  // away. On the first call the shell is null, which delete accepts.
  delete shell_;
  shell_ = nullptr;
  tabs_ = nullptr;
  pages_ = nullptr;
  league_ = nullptr;
  weekday_ = nullptr;
  // The notice is made once and afterwards only hidden and shown.
  if (!notice_) {
    notice_ = centredText(QStringLiteral("The race manager is for league admins."), &QorColors::textMuted,
                          QStringLiteral("race-builder-admin-only"));
    layout()->addWidget(notice_);
  }
  notice_->show();
}

// Expects shut() to have run just before, since it overwrites the pointers without freeing
// anything.
void RaceBuilderHub::open() {
  using namespace ui;
  notice_->hide();
  shell_ = new QWidget;
  shell_->setObjectName(QStringLiteral("rb-shell"));
  auto* tabBar = new QorTabBar;
  tabBar->setObjectName(QStringLiteral("rb-tabs"));
  tabBar->addTab(QStringLiteral("League stages"));
  tabBar->addTab(QStringLiteral("Weekday races"));
  tabBar->setTabData(0, QStringLiteral("rb-tab-league"));
  tabBar->setTabData(1, QStringLiteral("rb-tab-weekday"));
  tabBar->setDrawBase(false);
  tabBar->setExpanding(false);
  tabs_ = tabBar;
  // The stage console without a season: it reads the season list and shows its picker.
  league_ = new RaceBuilderTab(QString());
  auto* leaguePage = new QWidget;
  leaguePage->setObjectName(QStringLiteral("rb-league-page"));
  Column{padding(0, QorSpace::s12, 0, 0), grow(new QorPage(league_, QorPage::kDefaultMaxWidth, true))}.into(leaguePage);
  weekday_ = new WeekdayRacesTab;
  // The order of the pages must match the order of the tabs added above, as they are paired by
  // index.
  pages_ = new QorTabBarView(tabs_, {leaguePage, weekday_});
  auto* barPage = new QorPage(tabs_, QorPage::kDefaultMaxWidth, true);
  Column{padding(0, QorSpace::s8, 0, 0), gap(0), barPage, grow(pages_)}.into(shell_);
  layout()->addWidget(shell_);
}

std::optional<QString> RaceBuilderHub::chosenSeasonId() const {
  return league_ ? league_->chosenSeasonId() : std::nullopt;
}

int RaceBuilderHub::currentTab() const {
  // -1 stands for a shut hub, where there is no tab bar to ask.
  return tabs_ ? tabs_->currentIndex() : -1;
}

void RaceBuilderHub::showTab(int index) {
  if (tabs_) tabs_->setCurrentIndex(index);
}

}  // namespace qor
