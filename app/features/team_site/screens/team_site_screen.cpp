/*
 * Shows one team's public page line, trophy cabinet and media gallery under a title bar. Each load
 * takes a snapshot of the published team context and hands back a callable that copies it into the
 * members; showContent() then builds the page from those members. A change of the context reaches
 * onTeamContext(), which asks for a reload when the shown ids no longer match. keepCards_ carries
 * one decision from the load to the next showContent(): whether the present cards stay or new ones
 * are built.
 */
#include "app/features/team_site/screens/team_site_screen.h"

#include "app/core/moderation/report_block_menu.h"
#include "app/core/team/team_capabilities.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/qor_page.h"
#include "app/features/team_share/team_share_api.h"
#include "app/features/team_site/views/media_gallery_card.h"
#include "app/features/team_site/views/trophy_cabinet_card.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

struct Loaded {
  std::optional<QString> teamId;
  std::optional<QString> ownTeamId;
  std::optional<QString> viewAsName;
  bool canEdit = false;
};

// Only the two ids count. A missing context reads as both ids absent, so it equals a context that
// has no team and no own team.
bool sameContext(const std::optional<TeamContext>& context, const std::optional<QString>& team,
                 const std::optional<QString>& own) {
  const std::optional<QString> now = context ? context->teamId : std::nullopt;
  const std::optional<QString> nowOwn = context ? context->ownTeamId() : std::nullopt;
  return now == team && nowOwn == own;
}

}  // namespace

TeamSiteScreen::TeamSiteScreen(QWidget* parent)
    : QorScreen(parent, QList<Notifier*>{&TeamContextService::instance().contextNotifier()}) {
  setObjectName(QStringLiteral("team-site-screen"));
  auto* bar = new QWidget;
  bar_ = new QHBoxLayout(bar);
  bar_->setContentsMargins(QorSpace::s16, QorSpace::s12, QorSpace::s16, QorSpace::s12);
  auto* title = new QLabel(QStringLiteral("Team Site"));
  title->setObjectName(QStringLiteral("team-site-title"));
  title->setTextFormat(Qt::PlainText);
  QorType::headingStyle(QorColors::textPrimary()).applyTo(title);
  bar_->addWidget(title, 1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { onTeamContext(); });
}

QCoro::Task<QorScreen::Keep> TeamSiteScreen::fetch(LoadOptions) {
  // The published context only: the page reads none of its own, and follows
  // the context when it is published or changes.
  const std::optional<TeamContext> context = TeamContextService::instance().contextNotifier().value();
  auto loaded = std::make_shared<Loaded>();
  if (context) {
    loaded->teamId = context->teamId;
    loaded->ownTeamId = context->ownTeamId();
    loaded->viewAsName = context->viewAsTeamName;
    // Adding the team's own trophies is for whom may name its managers.
    loaded->canEdit =
        loaded->teamId && context->capabilitiesFor(*loaded->teamId).contains(Capability::rolesAssignManager);
  }
  // The members are written in the returned callable, not during the read. keepCards_ has to be
  // worked out first: it compares the team still on screen with the loaded one, and after the next
  // line the two would be equal.
  co_return [self = this, loaded] {
    self->keepCards_ = self->cabinet_ && self->teamId_ == loaded->teamId;
    self->teamId_ = loaded->teamId;
    self->ownTeamId_ = loaded->ownTeamId;
    self->viewAsName_ = loaded->viewAsName;
    self->canEdit_ = loaded->canEdit;
  };
}

void TeamSiteScreen::onTeamContext() {
  const auto& context = TeamContextService::instance().contextNotifier().value();
  // A hidden, loading or idle page starts no reload from here.
  if (!pageVisible() || isLoading() || state() == State::idle) return;
  if (!sameContext(context, teamId_, ownTeamId_)) reload(LoadOptions{false, true});
}

void TeamSiteScreen::placeMenu() {
  // The old menu goes before the team is checked, so a switch to the user's own team, or to none,
  // leaves the bar without one.
  if (menu_) menu_->deleteLater();
  // With team A in view and own team B the menu is built; with A as both, or with no team in view,
  // it is not.
  if (!teamId_ || ownTeamId_ == teamId_) return;
  ReportBlockMenu::Options options;
  options.kind = ReportKind::team;
  options.itemId = *teamId_;
  options.reportName = viewAsName_;
  options.reportLabel = QStringLiteral("Report this team");
  auto* menu = new ReportBlockMenu(options);
  bar_->addWidget(menu);
  menu_ = menu;
}

void TeamSiteScreen::showContent() {
  using namespace ui;
  placeMenu();
  // The same team keeps its cards and what they loaded; a palette change
  // (no new context) builds them afresh in the new colours.
  if (keepCards_ && cabinet_) {
    // The flag is used up by one call. A later call without a new load finds it false and builds
    // new cards.
    keepCards_ = false;
    // The right to edit can differ although the team is the same, so the kept card is told of it.
    cabinet_->setCanEdit(canEdit_);
    return;
  }
  keepCards_ = false;
  std::vector<Item> items;
  // The line shows itself only to the team's editors.
  if (teamId_) items.push_back(Item(new PublicPageLine(*teamId_)));
  auto* cabinet = new TrophyCabinetCard(teamId_, canEdit_);
  auto* gallery = new MediaGalleryCard(teamId_);
  cabinet_ = cabinet;
  gallery_ = gallery;
  items.push_back(Item(cabinet));
  items.push_back(Item(Space{QorSpace::s12}));
  items.push_back(Item(gallery));
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("team-site-list"));
  Column{padding(0, QorSpace::s16, 0, QorSpace::s16), gap(0), std::move(items), Stretch{}}.into(column);
  setScrolledContent(new QorPage(column, 1200, true))->setObjectName(QStringLiteral("team-site-body"));
}

}  // namespace qor
