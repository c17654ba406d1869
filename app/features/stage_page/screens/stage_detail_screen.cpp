/*
 * Shows one stage under a small app bar and takes its sections from loading to display. fetch
 * reads the page data and the admin flag into a Data value, and the closure it returns puts that
 * value into data_. showContent then builds the tabbed page the first time and later hands fresh
 * data to the sections already there, so the chosen tab and their state survive a reload. A load
 * that found no stage ends in showNotFound instead. rereadRoute is a shorter path that swaps new
 * route facts into data_ and goes through showContent again. The coroutines that outlive a click
 * hold the screen by QPointer and test it after each wait.
 */
#include "app/features/stage_page/screens/stage_detail_screen.h"

#include "app/core/discord/stage_discord_card.h"
#include "app/core/errors/error_texts.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/stage_title.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_tab_bar_view.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/core/widgets/qor_tab_bar.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/features/race_review/race_review_api.h"
#include "app/features/stage_page/views/header/stage_header.h"
#include "app/features/stage_page/views/past_winners/stage_past_winners_section.h"
#include "app/features/stage_page/views/profile/stage_profile_view.h"
#include "app/features/stage_page/views/results/stage_results_tab.h"
#include "app/features/stage_page/views/stage_sections.h"
#include "app/features/stage_page/views/stage_tactics_view.h"
#include "app/features/stage_page/views/startlist/stage_startlist_tab.h"
#include "app/features/stage_page/views/team_day/stage_team_day_card.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kSearchOff = 0xEA76;
constexpr char16_t kArrowBack = 0xE5C4;

// Makes a single text line for the app bar. The Ignored width policy takes the text's own width
// out of the layout's reckoning, so a long stage name cannot force the window wider.
QorTextLine* line(const QFont& font, std::function<QColor()> color, const QString& key) {
  auto* l = new QorTextLine;
  l->setTextFont(font);
  l->setColor(std::move(color));
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  l->setObjectName(key);
  return l;
}

QString titleOf(const Stage& stage) {
  return stageTitle(stage.stageNumber, stage.name);
}

// The world and the route, those present, joined by " · "; empty without a world.
QString factsOf(const Stage& stage) {
  if (!stage.world) return {};
  QStringList parts{*stage.world};
  if (stage.routeName) parts.append(*stage.routeName);
  return parts.join(QStringLiteral(" · "));
}

// The tab bar's strip under the title, in the page's width.
QWidget* tabStrip(QWidget* bar) {
  QWidget* strip = ui::Column{new QorPage(bar, 1200)}.widget();
  strip->setObjectName(QStringLiteral("stage-page-tab-strip"));
  return strip;
}

// Holds one swappable child (the overview, built again for new route facts).
QWidget* slot() {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  return w;
}

}  // namespace

// Builds only the app bar; the tabs wait for loaded data. initialTab comes from the route and is
// clamped to 0..4, so 7 opens tab 4 and -1 opens tab 0, and buildPage can use the value as an
// index unchecked.
StageDetailScreen::StageDetailScreen(QString id, int initialTab, std::optional<QString> team, QWidget* parent)
    : QorScreen(parent), id_(std::move(id)), initialTab_(std::clamp(initialTab, 0, 4)), team_(std::move(team)) {
  setObjectName(QStringLiteral("stage-page"));
  using namespace ui;
  auto* back = new QPushButton;
  back->setObjectName(QStringLiteral("stage-page-back"));
  qorSetButtonKind(back, QorButtonKind::text);
  back->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  setMaterialButtonIcon(back, kArrowBack, 22, QorColors::textPrimary());
  // Without an icon the button would be blank, so an arrow character stands in.
  if (back->icon().isNull()) back->setText(QStringLiteral("←"));
  back->setToolTip(QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  connect(back, &QPushButton::clicked, this, [this] { startDetached(leave(QPointer<StageDetailScreen>(this))); });
  title_ = line(QorType::headingStyle().font, &QorColors::textPrimary, QStringLiteral("stage-page-title"));
  title_->setText(QStringLiteral("Stage"));
  facts_ = line(QorType::captionStyle().font, &QorColors::textMuted, QStringLiteral("stage-page-facts"));
  facts_->hide();
  auto* titles = Column{gap(QorSpace::s2), title_, facts_}.widget();
  auto* bar = Row{padding(QorSpace::s8, QorSpace::s4), gap(QorSpace::s8), back, grow(titles)}.widget();
  // The cast relies on QorScreen's layout being a QVBoxLayout. The bar takes index 0, and
  // buildPage counts on that when it inserts the tab strip at index 1.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

QString StageDetailScreen::errorText(const std::exception_ptr& error) const {
  return loadFailedText(error, QStringLiteral("the stage"));
}

QWidget* StageDetailScreen::createLoadingView() {
  using namespace ui;
  auto* view = Column{Stretch{}, Row{Stretch{}, new QorSpinner(36), Stretch{}}, Stretch{}}.widget();
  view->setObjectName(QStringLiteral("stage-page-loading"));
  return view;
}

// The title goes back to "Stage" only while no stage has been read; if an earlier load succeeded,
// its name stays above the error.
QWidget* StageDetailScreen::failureView(const std::exception_ptr& error, bool, std::function<void()> retry) {
  // Offline too: the line then reads "Waiting for connection…", and Retry stays.
  if (!data_ || !data_->page) {
    title_->setText(QStringLiteral("Stage"));
    facts_->hide();
  }
  // The strip sits in the screen's own layout, not in the swapped content, so it must be hidden by
  // hand here. showContent shows it again after a good load.
  if (tabStrip_) tabStrip_->hide();
  return QorStateView::error(errorText(error), std::move(retry), this);
}

void StageDetailScreen::revisited() {
  // After a failed load only "Retry" loads again.
  if (state() == State::error || state() == State::offline) return;
  QorScreen::revisited();
}

QCoro::Task<QorScreen::Keep> StageDetailScreen::fetch(LoadOptions) {
  // Copied before the first wait, so the reads do not depend on the screen's member.
  const QString id = id_;
  auto loaded = std::make_shared<Data>();
  // The page data fails only when the stage itself cannot be read; the team
  // context only adds the admin flag.
  QCoro::Task<std::optional<StagePageData>> pageRead = loadStagePageData(id);
  // A QCoro task starts running when it is called, so both reads are under way before the first
  // co_await and the context read overlaps the page read instead of adding to it.
  QCoro::Task<std::optional<TeamContext>> contextRead = TeamContextService::instance().load();
  std::optional<StagePageData> page = co_await std::move(pageRead);
  // Without a page the context is not awaited, and loaded->page stays null, which showContent
  // turns into "Stage not found". An exception from the page read is not caught here and leaves
  // fetch as a failed load.
  if (page) {
    loaded->page = std::make_shared<const StagePageData>(std::move(*page));
    // A failed context read is logged and isAdmin stays false: the page still opens, just without
    // the admin card.
    try {
      if (const std::optional<TeamContext> context = co_await std::move(contextRead)) {
        loaded->isAdmin = context->isLeagueAdmin;
      }
    } catch (...) {
      qor::log(QStringLiteral("StageDetailScreen"), QStringLiteral("team context: ") + qor::errorText(std::current_exception()));
    }
  }
  // data_ is untouched until this closure runs, so the page on screen keeps its old data while a
  // reload is waiting.
  co_return [self = this, loaded] { self->data_ = std::move(*loaded); };
}

// Picks the team for the race plan: the route's team first, then the team of the user's own
// status, else none. An empty route value counts as absent, so "" with a status team "t7" gives
// "t7".
std::optional<QString> StageDetailScreen::plannedTeam() const {
  if (team_ && !team_->isEmpty()) return team_;
  if (!data_ || !data_->page) return std::nullopt;
  if (data_->page->myStatus) return data_->page->myStatus->teamId;
  return std::nullopt;
}

StageTacticsView* StageDetailScreen::tactics() const { return tactics_; }

StageResultsTab* StageDetailScreen::results() const { return results_; }

StageHeader* StageDetailScreen::header() const { return header_; }

QScrollArea* StageDetailScreen::scrollArea() const {
  return scroll_;
}

StageStartlistTab* StageDetailScreen::startlist() const { return startlist_; }

int StageDetailScreen::currentTab() const { return tabs_ ? tabs_->currentIndex() : -1; }

// Static, with a QPointer, because the screen can be deleted during either wait. With a page to
// pop, the router does the asking; only the jump to "/next-race" needs the explicit confirmation,
// since go is not a back step.
QCoro::Task<> StageDetailScreen::leave(QPointer<StageDetailScreen> self) {
  routing::Router* router = routing::Router::of(self);
  if (!router) co_return;
  // A plain back step asks the page's guards itself.
  if (router->canPop()) {
    QCoro::Task<bool> popped = router->pop();
    co_await std::move(popped);
    co_return;
  }
  QCoro::Task<bool> asked = UnsavedChangesGuard::confirmLeave(QPointer<QWidget>(self.data()));
  const bool leave = co_await std::move(asked);
  if (!leave || !self) co_return;
  // The confirmation may have stayed open for a while, so the router and canPop are asked afresh
  // rather than trusted from before the wait.
  router = routing::Router::of(self);
  if (!router) co_return;
  if (router->canPop()) {
    QCoro::Task<bool> popped = router->pop();
    co_await std::move(popped);
  } else {
    router->go(QStringLiteral("/next-race"));
  }
}

void StageDetailScreen::reloadRoute() { startDetached(rereadRoute(QPointer<StageDetailScreen>(this))); }

// Reads only the route facts and leaves the rest of the page data as it is. It does nothing when
// no stage is loaded or the stage has no route.
QCoro::Task<> StageDetailScreen::rereadRoute(QPointer<StageDetailScreen> self) {
  if (!self || !self->data_ || !self->data_->page || !self->data_->page->stage.routeId) co_return;
  const qint64 routeId = *self->data_->page->stage.routeId;
  // Kept to compare after the wait: facts are dropped if data_ by then holds another stage.
  const QString stageId = self->data_->page->stage.id;
  QCoro::Task<std::optional<RouteFacts>> read = StagePageService::routeFacts(routeId);
  std::optional<RouteFacts> facts;
  // A failed read leaves facts empty, so the check below returns early and the page keeps the
  // facts it had, with no signal sent.
  try {
    facts = co_await std::move(read);
  } catch (...) {
    qor::log(QStringLiteral("StageDetailScreen"), QStringLiteral("route facts: ") + qor::errorText(std::current_exception()));
  }
  // The newest page data takes the new facts (a revisit may have replaced it meanwhile).
  if (!self || !facts || !self->data_ || !self->data_->page || self->data_->page->stage.id != stageId) co_return;
  // StagePageData is shared as const with the sections, so it is copied with the new facts and the
  // pointer replaced; editing it in place would change values the sections already hold.
  self->data_->page = std::make_shared<const StagePageData>(self->data_->page->copyWith(std::move(facts)));
  // In any other state the new facts simply wait in data_ for the next showContent. The signal is
  // sent in both cases.
  if (self->state() == State::content) self->showContent();
  Q_EMIT self->routeReloaded();
}

// Needs a loaded page: data_ and its page are read without a check, which showContent has made
// first.
void StageDetailScreen::fillTitle() {
  const Stage& stage = data_->page->stage;
  title_->setText(titleOf(stage));
  facts_->setText(factsOf(stage));
  facts_->setVisible(!facts_->text().isEmpty());
}

// The one place where loaded data reaches the widgets, for first loads, reloads and new route
// facts alike. page_ is a QPointer, so it is also null once the scroll area has been deleted, and
// the page is then built anew.
void StageDetailScreen::showContent() {
  if (!data_ || !data_->page) {
    showNotFound();
    return;
  }
  fillTitle();
  if (!page_) {
    buildPage();
    return;
  }
  if (tabStrip_) tabStrip_->show();
  const std::shared_ptr<const StagePageData>& d = data_->page;
  header_->setData(d);
  tactics_->setInputs({d->stage, plannedTeam(), d->myStatus, d->routeFacts});
  startlist_->setData(d);
  results_->setPageData(*d);
  // A rebuild throws away the overview's widgets, so it is done only when the facts or the admin
  // flag differ from those buildOverview noted. Deleting the old widget also takes it out of the
  // slot's layout before the new one goes in.
  if (d->routeFacts != overviewFacts_ || data_->isAdmin != overviewAdmin_) {
    delete overview_;
    overview_ = buildOverview();
    overviewSlot_->layout()->addWidget(overview_);
  }
}

void StageDetailScreen::showNotFound() {
  title_->setText(QStringLiteral("Stage"));
  facts_->hide();
  if (tabStrip_) tabStrip_->hide();
  auto* next = new QPushButton(QStringLiteral("Go to Next Race"));
  next->setObjectName(QStringLiteral("stage-page-next-race"));
  next->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  qorSetButtonKind(next, QorButtonKind::text);
  connect(next, &QPushButton::clicked, this, [this] {
    if (routing::Router* router = routing::Router::of(this)) router->go(QStringLiteral("/next-race"));
  });
  QorEmptyState::Options o;
  o.icon = kSearchOff;
  o.title = QStringLiteral("Stage not found");
  o.message = QStringLiteral("This stage may have been removed or the link is incorrect.");
  o.actions = {next};
  auto* empty = new QorEmptyState(std::move(o));
  empty->setObjectName(QStringLiteral("stage-page-not-found"));
  setContent(empty);
  // Makes the next showContent build a whole page if a later load does find the stage, instead of
  // updating sections that are gone.
  page_ = nullptr;
}

// Returns a new overview for the caller to put into overviewSlot_. It notes the facts and flag it
// uses first, as showContent compares against them.
QWidget* StageDetailScreen::buildOverview() {
  const StagePageData& d = *data_->page;
  overviewFacts_ = d.routeFacts;
  overviewAdmin_ = data_->isAdmin;
  StageProfileViewInputs in;
  in.stage = d.stage;
  in.facts = d.routeFacts;
  // The lead: the team's day around the stage (it hides itself when there is
  // nothing to show), then the stage's race-day Discord card when the Discord
  // area has one.
  auto* teamDay =
      new StageTeamDayCard(d.stage.id, QStringLiteral("Stage ") + QString::number(d.stage.stageNumber), d.myStatus);
  if (QWidget* discord = makeStageDiscordCard(d.stage.id)) {
    using namespace ui;
    in.lead = Column{gap(16), teamDay, discord}.widget();
  } else {
    in.lead = teamDay;
  }
  in.pastWinners = new StagePastWinnersSection(d.stage.id);
  in.favourites = makeStageOverviewFavourites(d.stage, d.routeFacts, d.myDivisionId);
  // Route facts are required as well as the admin flag, because the card is made from the
  // dereferenced facts.
  if (data_->isAdmin && d.routeFacts) {
    QPointer<StageDetailScreen> self(this);
    in.adminCard = makeRouteProfileAdminCard(*d.routeFacts, [self] {
      if (self) self->reloadRoute();
    });
  }
  return makeStageProfileView(in);
}

// Builds the sections first, then the pages, the scroll area and the strip, and sets the content
// last. It is called only with a page loaded.
void StageDetailScreen::buildPage() {
  using namespace ui;
  const std::shared_ptr<const StagePageData>& d = data_->page;
  tabs_ = new QorTabBar;
  tabs_->setObjectName(QStringLiteral("stage-page-tabs"));
  // The order here is the tab index. It must match the page list given to QorTabBarView below and
  // the header's index constants: "Race plan" is third, so index 2, which is kRacePlanTabIndex,
  // the tab the stage header's callback selects.
  for (const char* label : {"Overview", "Briefing", "Race plan", "Start list", "Results"})
    tabs_->addTab(QString::fromLatin1(label));
  tabs_->setDrawBase(false);
  // Compact windows start the tabs at the leading edge and scroll them; wider ones share the width.
  const bool compact = isCompact(this);
  tabs_->setExpanding(!compact);
  tabs_->setUsesScrollButtons(compact);

  QPointer<StageDetailScreen> self(this);
  header_ = new StageHeader(d, {}, [self] {
    if (self && self->tabs_) self->tabs_->setCurrentIndex(kRacePlanTabIndex);
  });
  // The pages hold this slot rather than the overview itself, so showContent can replace the
  // overview without touching the tab view.
  overviewSlot_ = slot();
  overview_ = buildOverview();
  overviewSlot_->layout()->addWidget(overview_);
  overviewSlot_->setObjectName(QStringLiteral("stage-page-overview"));
  QWidget* briefing = makeStageBriefingView(*d);
  tactics_ = new StageTacticsView({d->stage, plannedTeam(), d->myStatus, d->routeFacts});
  // The header and the start list count the line-up from the user's status:
  // after a write they read it again, so the page shows one count.
  connect(tactics_.data(), &StageTacticsView::lineupWritten, this, [this] { reload({.force = true, .silent = true}); });
  startlist_ = new StageStartlistTab(d);
  QWidget* review = createStageReviewSection(d->stage.id);
  results_ = new StageResultsTab(*d, data_->isAdmin, review);
  auto* results = Column{results_.data()}.widget();
  results->setObjectName(QStringLiteral("stage-page-results"));
  // The tab bar sits under the title; one scroll area below it holds the
  // header, which scrolls away above the pages, and every tab's content at
  // its full height.
  pages_ = new QorTabBarView(
      tabs_, {new QorPage(overviewSlot_.data(), 1200), new QorPage(briefing, 1200), new QorPage(tactics_.data(), 1200),
              new QorPage(startlist_.data(), 1200), new QorPage(results, 1200)});
  pages_->setFitsCurrentPage(true);
  // Set on both the bar and the pages, and before currentChanged is connected below, so opening on
  // a later tab does not run the scroll handler.
  tabs_->setCurrentIndex(initialTab_);
  pages_->setCurrentIndex(initialTab_);
  auto* top = new QorPage(Column{padding(0, QorSpace::s16, 0, QorSpace::s8), header_.data()}.widget(), 1200);
  auto* body = Column{top, pages_.data(), Stretch{}}.widget();
  scroll_ = ui::seeThroughScroll(body);
  scroll_->setObjectName(QStringLiteral("stage-page-scroll"));
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Always there, so that the width a tab lays out at never changes as its height does.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A page built again brings its own tab bar; the old strip goes first, or two would stack up
  // under the title.
  delete tabStrip_;
  tabStrip_ = tabStrip(tabs_);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, tabStrip_);
  // A tab chosen once the header has scrolled away opens at its top.
  connect(tabs_, &QTabBar::currentChanged, this, [this] {
    if (!scroll_ || !pages_) return;
    QScrollBar* bar = scroll_->verticalScrollBar();
    // Scrolls only upwards. With the pages starting at 180, a position of 600 moves to 180, while
    // 50 stays, so a header still in view does not jump.
    if (bar->value() > pages_->y()) bar->setValue(pages_->y());
  });
  page_ = scroll_.data();
  setContent(scroll_);
}

}  // namespace qor
