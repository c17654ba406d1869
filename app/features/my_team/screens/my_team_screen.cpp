/*
 * Builds the team hub as one page: a title row with tools and Refresh, a tab bar, and the pages
 * behind it. The published team context steers what varies: each change rebuilds the tools,
 * refills the three team tabs if the shown team differs, and tries the Discord offer again. Tools
 * appear as inline buttons or as one menu button depending on the window width, and both forms run
 * the same callbacks. Work that suspends lives in static coroutines that hold the screen through a
 * QPointer and test it again after waiting, because the screen can be destroyed in between.
 */
#include "app/features/my_team/screens/my_team_screen.h"

#include "app/core/discord/team_discord_prompt.h"
#include "app/core/errors/error_texts.h"
#include "app/core/team/team_tab_views.h"
#include "app/core/league/league_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_tab_bar_view.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/core/widgets/qor_tab_bar.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/economy/economy_api.h"
#include "app/features/my_team/views/today_tab.h"
#include "app/features/roster/roster_api.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kSparkles = 0xe65f;  // auto_awesome
constexpr char16_t kBookmark = 0xe867;  // bookmark_border
constexpr char16_t kTree = 0xe97a;      // account_tree
constexpr char16_t kHospital = 0xe548;  // local_hospital
constexpr char16_t kMoreVert = 0xe5d4;

// Returns a reference to the notifier's current value, so callers fetch it afresh each time and do
// not use it after a suspension; openTeamPage reads it only before its co_await.
const std::optional<TeamContext>& context() {
  return TeamContextService::instance().contextNotifier().value();
}

// The team the team pages show: the viewed team while an admin views as
// one, else the own team; none without a context.
std::optional<QString> shownTeam() {
  const auto& c = context();
  if (!c) return std::nullopt;
  return c->teamId;
}

// Refresh stands in for Today's pull to refresh: it reloads Today while
// Today is shown, and nothing of the other tabs (the roster reloads by its
// own triggers).
QCoro::Task<> refreshToday(QPointer<MyTeamScreen> self) {
  // Index 0 is Today because the constructor adds that tab first. Moving the tabs means changing
  // this test too.
  if (!self || self->currentTab() != 0) co_return;
  co_await self->todayTab()->reload();
}

}  // namespace

MyTeamScreen::MyTeamScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("my-team-screen"));
  using namespace ui;
  auto* title = economyLine(QStringLiteral("My Team"), QorType::headingStyle().font, &QorColors::textPrimary,
                            QStringLiteral("my-team-title"));
  // This host stays for the screen's life while rebuildTools swaps the buttons inside it, which
  // also makes it a steady anchor for the tools menu.
  toolsHost_ = new QWidget;
  toolsLayout_ = new QHBoxLayout(toolsHost_);
  toolsLayout_->setContentsMargins(0, 0, 0, 0);
  toolsLayout_->setSpacing(QorSpace::s4);

  tabBar_ = new QorTabBar;
  tabBar_->setObjectName(QStringLiteral("my-team-tabs"));
  tabBar_->setExpanding(false);
  tabBar_->setUsesScrollButtons(true);
  today_ = new TodayTab;
  roster_ = new RosterTab;
  tabBar_->addTab(QStringLiteral("Today"));
  tabBar_->addTab(QStringLiteral("Roster"));
  // The pages stand in the same order as the tabs are added, here and in the loop below; a new tab
  // needs its page at the same position.
  QList<QWidget*> pages{today_, roster_};
  // The team views' tabs, each in a holder that a change of the shown team refills.
  const char* teamTabNames[] = {"Tactics", "Training", "Numbers"};
  for (int which = 0; which < 3; ++which) {
    QWidget* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    teamTabs_[which] = holder;
    tabBar_->addTab(QString::fromLatin1(teamTabNames[which]));
    pages << holder;
  }
  // Needs all three holders and their layouts in teamTabs_, so it comes after the loop.
  fillTeamTabs();
  pages_ = new QorTabBarView(tabBar_, pages);
  pages_->setObjectName(QStringLiteral("my-team-pages"));
  tabBar_->setCurrentIndex(0);

  QPointer<MyTeamScreen> self(this);
  QorRefreshButton* refresh = addRefreshAction(
      this, QorRefreshButton::AsyncRefresh([self]() -> QCoro::Task<> { return refreshToday(self); }));
  auto* body = new QWidget;
  Column{gap(QorSpace::s8),
         Row{padding(QorSpace::s16, QorSpace::s8), gap(QorSpace::s8), grow(title), toolsHost_, refresh}, tabBar_,
         grow(pages_)}
      .into(body);
  auto* page = new QorPage(body, QorPage::kDefaultMaxWidth);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->addWidget(page);

  // Passing this as the context object ends the connection with the screen. The three calls may
  // run on any context change, so fillTeamTabs and offerTeamDiscord each decide for themselves
  // whether there is something to do.
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] {
    rebuildTools();
    fillTeamTabs();
    offerTeamDiscord();
  });
  // The signal reports later changes only, so the first set of tools is built here. The Discord
  // offer is not tried here, since it has to wait for showEvent.
  rebuildTools();
}

// Maps 0 to tactics, 1 to training and any other index to numbers. The order must match
// teamTabNames in the constructor and keys in teamTab.
TeamTabView MyTeamScreen::teamTabView(int which) {
  return which == 0 ? TeamTabView::tactics : which == 1 ? TeamTabView::training : TeamTabView::numbers;
}

// Returns a new widget without a parent; fillTeamTabs hands it to a holder's layout, which takes
// it over. For team "t7" and index 0 the built view is named "tactics-t7", while the placeholder
// would be "my-team-tab-tactics".
QWidget* MyTeamScreen::teamTab(int which) {
  const TeamTabView view = teamTabView(which);
  const char* keys[] = {"tactics", "training", "numbers"};
  const std::optional<QString> team = shownTeam();
  QWidget* built = team ? TeamTabViews::make(view, *team) : nullptr;
  if (built) {
    built->setObjectName(QString::fromLatin1(keys[which]) + QStringLiteral("-") + *team);
    return built;
  }
  // No team (also while the context has not arrived): the tab says so and
  // fills itself once a context with a team is published.
  QorStateView::Content c;
  c.title = QStringLiteral("No team yet");
  c.message = QStringLiteral("Join a team to see its pages here.");
  auto* placeholder = new QorStateView(c);
  placeholder->setObjectName(QStringLiteral("my-team-tab-") + QString::fromLatin1(keys[which]));
  return placeholder;
}

void MyTeamScreen::fillTeamTabs() {
  // A view-as switch (or a new own team) rebuilds the team's tabs for the
  // team now shown; any other change of the context leaves them be.
  const std::optional<QString> team = shownTeam();
  // An empty tabsTeam_ also stands for "no team", so it cannot show whether the tabs were ever
  // filled. Without tabsFilled_, a first call with no team would compare equal, return here and
  // leave the holders blank instead of showing the placeholders.
  if (tabsFilled_ && team == tabsTeam_) return;
  tabsFilled_ = true;
  tabsTeam_ = team;
  for (int i = 0; i < 3; ++i) {
    QLayout* layout = teamTabs_[i]->layout();
    // takeAt passes ownership of the layout item but not of its widget, so the two are released
    // separately. The widget is hidden at once because deleteLater acts only when control is back
    // in the event loop, and until then it would show beside its replacement.
    while (QLayoutItem* item = layout->takeAt(0)) {
      if (QWidget* w = item->widget()) {
        w->hide();
        w->deleteLater();
      }
      delete item;
    }
    layout->addWidget(teamTab(i));
  }
}

int MyTeamScreen::currentTab() const {
  return tabBar_->currentIndex();
}

void MyTeamScreen::setCurrentTab(int index) {
  tabBar_->setCurrentIndex(index);
}

void MyTeamScreen::push(const QString& location) {
  if (routing::Router* router = routing::Router::of(this)) router->push(location);
}

// Builds the list afresh from the current context; its order is the order of both the inline
// buttons and the menu entries. With no context yet it gives all four tools, and with loaded
// capabilities that lack "squad.plan" only the infirmary.
std::vector<MyTeamScreen::TeamTool> MyTeamScreen::tools() {
  const auto& c = context();
  // Unknown counts as allowed: the planning tools go away only once the capabilities have loaded
  // and deny them.
  const bool planning = !c || !c->capabilitiesLoaded || c->can(QStringLiteral("squad.plan"));
  // The callbacks hold a QPointer, not this, because openToolsMenu calls them after a wait.
  QPointer<MyTeamScreen> self(this);
  std::vector<TeamTool> out;
  if (planning) {
    out.push_back({QStringLiteral("open-advisor-btn"), kSparkles, QStringLiteral("AI advisor"), [self] {
                     if (self) self->push(QStringLiteral("/my-team/advisor"));
                   }});
    out.push_back({QStringLiteral("open-watchlist-btn"), kBookmark, QStringLiteral("Watchlist"), [self] {
                     startDetached(openTeamPage(self, QStringLiteral("the watchlist"), QStringLiteral("No team yet."),
                                                QStringLiteral("watchlist")));
                   }});
    out.push_back({QStringLiteral("open-lineup-planner-btn"), kTree, QStringLiteral("Squad planner"), [self] {
                     startDetached(openTeamPage(self, QStringLiteral("the squad planner"),
                                                QStringLiteral("No team to plan for yet."),
                                                QStringLiteral("lineup-planner")));
                   }});
  }
  out.push_back({QStringLiteral("open-infirmary-btn"), kHospital, QStringLiteral("Infirmary"), [self] {
                   if (self) self->push(QStringLiteral("/my-team/infirmary"));
                 }});
  return out;
}

void MyTeamScreen::rebuildTools() {
  while (QLayoutItem* item = toolsLayout_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // Measures the window, not this widget, and includes the limit: 1024 px gives inline buttons,
  // 1023 px the menu. The result is stored so that resizeEvent can tell when the form has to
  // change.
  toolsInline_ = window()->width() >= kInlineToolsFrom;
  if (toolsInline_) {
    for (const TeamTool& tool : tools()) {
      auto* b = economyButton(tool.label, tool.key, QorButtonKind::text, QorButtonTone::accent, tool.icon);
      b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
      // The connection keeps its own copy of the callback, so the temporary list may go when the
      // loop ends.
      connect(b, &QPushButton::clicked, this, tool.onTap);
      toolsLayout_->addWidget(b);
    }
    return;
  }
  auto* menu = economyButton(QString(), QStringLiteral("my-team-tools"), QorButtonKind::text);
  menu->setToolTip(QStringLiteral("Team tools"));
  menu->setAccessibleName(QStringLiteral("Team tools"));
  menu->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  // Without the icon font, a plain vertical ellipsis is set as the button's text.
  if (!materialIconFont(20)) menu->setText(QStringLiteral("\u22ee"));
  setMaterialButtonIcon(menu, kMoreVert, 20, QorColors::textSecondary());
  connect(menu, &QPushButton::clicked, this,
          [this] { startDetached(openToolsMenu(QPointer<MyTeamScreen>(this))); });
  toolsLayout_->addWidget(menu);
}

// The zero-length timer puts the offer off until control returns to the event loop after the first
// show. The test for an active timer stops a second show from starting another one, and framed_
// stops every later show.
void MyTeamScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (framed_ || afterFirstFrame_.isActive()) return;
  QPointer<MyTeamScreen> self(this);
  afterFirstFrame_ = clock().singleShot(Millis(0), [self] {
    if (!self) return;
    self->framed_ = true;
    self->offerTeamDiscord();
  });
}

void MyTeamScreen::offerTeamDiscord() {
  // For the user's own team (not one an admin views as), once the screen has drawn.
  const std::optional<TeamContext>& c = context();
  // The context can arrive before or after the first frame, so both paths call this method and the
  // later one gets through. An admin's view-as, an empty rider id or a missing team each hold the
  // offer back without using it up.
  if (discordOffered_ || !framed_ || !c || c->riderId.isEmpty() || c->viewAsTeamId || !c->teamId) return;
  // Set before the prompt starts, so a context change while it is open cannot start a second one.
  discordOffered_ = true;
  // The name is passed only if the roster's summary is loaded and belongs to this same team;
  // otherwise the prompt gets none.
  const std::optional<QString> name =
      roster_->summary() && roster_->summary()->id == *c->teamId ? std::optional(roster_->summary()->name) : std::nullopt;
  startDetached(maybeShowTeamDiscordPrompt(this, c->riderId, *c->teamId, name));
}

void MyTeamScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Rebuilds only when the limit is crossed: 1000 to 1020 px does nothing, 1020 to 1030 px swaps
  // the menu for buttons.
  if ((window()->width() >= kInlineToolsFrom) != toolsInline_) rebuildTools();
}

QCoro::Task<> MyTeamScreen::openToolsMenu(QPointer<MyTeamScreen> self) {
  if (!self) co_return;
  // The list is kept across the wait, so the chosen index still fits the entries that were offered
  // even if the context changes while the menu is open.
  std::vector<TeamTool> tools = self->tools();
  QList<PopoverMenuEntry> entries;
  for (const TeamTool& t : tools) entries.append({t.key, t.label, t.icon});
  // The host is the anchor because rebuildTools may remove the menu button while the menu is open.
  QWidget* anchor = self->toolsHost_;
  const auto chosen = co_await showPopoverMenu(anchor, QStringLiteral("my-team-tools-menu"), entries);
  if (!self || !chosen || *chosen < 0 || *chosen >= int(tools.size())) co_return;
  tools[*chosen].onTap();
}

// Finds the team, then pushes "/my-team/<segment>/<team id>". The strings are taken by value
// because the coroutine outlives the caller's temporaries.
QCoro::Task<> MyTeamScreen::openTeamPage(QPointer<MyTeamScreen> self, QString name, QString noTeamText,
                                         QString segment) {
  if (!self) co_return;
  std::optional<QString> teamId;
  const auto& c = context();
  if (c && c->isAdminViewing()) {
    // The tabs show the viewed team, so its pages open for it too.
    teamId = c->teamId;
  } else {
    try {
      const std::optional<TeamSummary> summary = co_await LeagueCache::instance().myTeamSummary();
      if (summary) teamId = summary->id;
    } catch (const std::exception& e) {
      // Logged before self is tested, so the failure is recorded even when the screen has gone and
      // no snack bar can be shown.
      log(u"MyTeam", QStringLiteral("could not read the team for ") + name + QStringLiteral(": ") + errorText(e));
      if (self)
        showSnackBar(self, isConnectionError(e) ? QStringLiteral("Couldn't open ") + name +
                                                      QStringLiteral(": the connection was lost. Try again.")
                                                : QStringLiteral("Couldn't open ") + name +
                                                      QStringLiteral(". Please try again."));
      co_return;
    }
  }
  if (!self) co_return;
  if (!teamId) {
    showSnackBar(self, noTeamText);
    co_return;
  }
  // Encoding keeps the id to a single path segment: "a/b" becomes "a%2Fb".
  self->push(QStringLiteral("/my-team/") + segment + QStringLiteral("/") +
             QString::fromUtf8(QUrl::toPercentEncoding(*teamId)));
}

}  // namespace qor
