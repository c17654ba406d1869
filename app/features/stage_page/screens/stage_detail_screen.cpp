#include "app/features/stage_page/screens/stage_detail_screen.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/lineups/stage_lineup_api.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/material_icon.h"
#include "app/core/widgets/motion/qor_tab_bar_view.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_view.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/features/race_review/race_review_api.h"
#include "app/features/stage_page/views/results/stage_results_tab.h"
#include "app/features/stage_page/views/stage_tactics_view.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kSearchOff = 0xEA76;
constexpr char16_t kArrowBack = 0xE5C4;

QorTextLine* line(const QFont& font, std::function<QColor()> color, const QString& key) {
  auto* l = new QorTextLine;
  l->setTextFont(font);
  l->setColor(std::move(color));
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  l->setObjectName(key);
  return l;
}

QString titleOf(const Stage& stage) {
  return QStringLiteral("Stage ") + QString::number(stage.stageNumber) + QStringLiteral(" — ") + stage.name;
}

// The world and the route, those present, joined by " · "; empty without a world.
QString factsOf(const Stage& stage) {
  if (!stage.world) return {};
  QStringList parts{*stage.world};
  if (stage.routeName) parts.append(*stage.routeName);
  return parts.join(QStringLiteral(" · "));
}

QString dateOf(const Stage& stage) {
  if (!stage.raceDate) return {};
  return QLocale(QLocale::English).toString(stage.raceDate->toLocalTime(), QStringLiteral("ddd d MMM, HH:mm"));
}

// The page keeps its frame and its tab across reloads; its pages scroll.
QWidget* scrolled(QWidget* content) {
  using namespace ui;
  return Scroll{new QorPage(content, 1200)}.widget();
}

}  // namespace

StageDetailScreen::StageDetailScreen(QString id, int initialTab, std::optional<QString> team, QWidget* parent)
    : QorScreen(parent), id_(std::move(id)), initialTab_(initialTab), team_(std::move(team)) {
  setObjectName(QStringLiteral("stage-page"));
  using namespace ui;
  auto* back = new QPushButton;
  back->setObjectName(QStringLiteral("stage-page-back"));
  qorSetButtonKind(back, QorButtonKind::text);
  back->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  setMaterialButtonIcon(back, kArrowBack, 22, QorColors::textPrimary());
  if (back->icon().isNull()) back->setText(QStringLiteral("←"));
  back->setToolTip(QStringLiteral("Back"));
  back->setAccessibleName(QStringLiteral("Back"));
  connect(back, &QPushButton::clicked, this, [this] { startDetached(leave(QPointer<StageDetailScreen>(this))); });
  title_ = line(QorType::headingStyle().font, &QorColors::textPrimary, QStringLiteral("stage-page-title"));
  title_->setText(QStringLiteral("Stage"));
  facts_ = line(QorType::captionStyle().font, &QorColors::textMuted, QStringLiteral("stage-page-facts"));
  facts_->hide();
  auto* titles = Column{gap(QorSpace::s2), title_, facts_}.widget();
  auto* bar = Row{padding(QorSpace::s8, QorSpace::s4), gap(QorSpace::s8), back, grow(titles)}
                  .widget();
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

QString StageDetailScreen::errorText(const std::exception_ptr& error) const {
  return loadErrorText(error, QStringLiteral("Could not load the stage. ") + friendlyErrorText(error));
}

QWidget* StageDetailScreen::createLoadingView() {
  using namespace ui;
  auto* view = Column{Stretch{}, Row{Stretch{}, new QorSpinner(36), Stretch{}}, Stretch{}}.widget();
  view->setObjectName(QStringLiteral("stage-page-loading"));
  return view;
}

QWidget* StageDetailScreen::failureView(const std::exception_ptr& error, bool, std::function<void()> retry) {
  // Offline too: the line then reads "Waiting for connection…", and Retry stays.
  return QorStateView::error(errorText(error), std::move(retry), this);
}

QCoro::Task<QorScreen::Keep> StageDetailScreen::fetch(LoadOptions) {
  const QString id = id_;
  auto loaded = std::make_shared<Data>();
  // A failure of the stage itself fails the load; the status and the team
  // only add to the page, so their failures leave them out.
  QCoro::Task<std::optional<Stage>> stageRead = CalendarService::instance().stageById(id);
  loaded->stage = co_await std::move(stageRead);
  if (loaded->stage) {
    QCoro::Task<std::optional<MyStageStatus>> statusRead = StageLineupApi::instance().myStatus(id);
    QCoro::Task<std::optional<TeamContext>> contextRead = TeamContextService::instance().load();
    QCoro::Task<std::optional<StagePageData>> pageRead = loadStagePageData(id);
    try {
      loaded->status = co_await std::move(statusRead);
    } catch (...) {
      qor::log(QStringLiteral("StageDetailScreen"), QStringLiteral("status: ") + qor::errorText(std::current_exception()));
    }
    if (const std::optional<TeamContext> context = co_await std::move(contextRead)) {
      loaded->contextTeam = context->teamId;
      loaded->isAdmin = context->isLeagueAdmin;
    }
    try {
      loaded->pageData = co_await std::move(pageRead);
    } catch (...) {
      qor::log(QStringLiteral("StageDetailScreen"), QStringLiteral("page data: ") + qor::errorText(std::current_exception()));
    }
  }
  co_return [self = this, loaded] { self->data_ = std::move(*loaded); };
}

std::optional<QString> StageDetailScreen::plannedTeam() const {
  if (team_ && !team_->isEmpty()) return team_;
  if (!data_) return std::nullopt;
  if (data_->status && data_->status->teamId) return data_->status->teamId;
  return data_->contextTeam;
}

StageTacticsView* StageDetailScreen::tactics() const { return tactics_; }

StageResultsTab* StageDetailScreen::results() const { return results_; }

int StageDetailScreen::currentTab() const { return tabs_ ? tabs_->currentIndex() : -1; }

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
  router = routing::Router::of(self);
  if (!router) co_return;
  if (router->canPop()) {
    QCoro::Task<bool> popped = router->pop();
    co_await std::move(popped);
  } else {
    router->go(QStringLiteral("/next-race"));
  }
}

void StageDetailScreen::showContent() {
  if (!data_ || !data_->stage) {
    showNotFound();
    return;
  }
  const Stage& stage = *data_->stage;
  fillHeader(stage);
  if (!page_ || !tactics_) {
    buildPage(stage);
    return;
  }
  tactics_->setInputs({stage, plannedTeam(), data_->status, std::nullopt});
  if (results_) results_->setPageData(data_->pageData.value_or(StagePageData{stage}));
}

void StageDetailScreen::showNotFound() {
  title_->setText(QStringLiteral("Stage"));
  facts_->hide();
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
  page_ = nullptr;
  tactics_ = nullptr;
  results_ = nullptr;
  tabs_ = nullptr;
}

void StageDetailScreen::fillHeader(const Stage& stage) {
  title_->setText(titleOf(stage));
  facts_->setText(factsOf(stage));
  facts_->setVisible(!facts_->text().isEmpty());
  if (date_) {
    date_->setText(dateOf(stage));
    date_->setVisible(!date_->text().isEmpty());
  }
}

void StageDetailScreen::buildPage(const Stage& stage) {
  using namespace ui;
  date_ = line(QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("stage-page-date"));
  fillHeader(stage);
  tabs_ = new QTabBar;
  tabs_->setObjectName(QStringLiteral("stage-page-tabs"));
  tabs_->addTab(QStringLiteral("Race plan"));
  tabs_->addTab(QStringLiteral("Results"));
  tabs_->setDrawBase(false);
  // Compact windows start the tabs at the leading edge; wider ones share the width.
  tabs_->setExpanding(!isCompact(this));
  tactics_ = new StageTacticsView({stage, plannedTeam(), data_->status, std::nullopt});
  QWidget* review = createStageReviewSection(stage.id);
  results_ = new StageResultsTab(data_->pageData.value_or(StagePageData{stage}), data_->isAdmin, review);
  auto* results = Column{results_.data()}.widget();
  results->setObjectName(QStringLiteral("stage-page-results"));
  auto* view = new QorTabBarView(tabs_, {scrolled(tactics_), scrolled(results)});
  const int tab = initialTab_ == kResultsTabIndex ? 1 : 0;
  tabs_->setCurrentIndex(tab);
  view->setCurrentIndex(tab);
  auto* header = new QorPage(Column{padding(0, QorSpace::s4), date_.data()}.widget(), 1200);
  auto* page = Column{header, new QorPage(tabs_, 1200), grow(view)}.widget();
  page_ = page;
  setContent(page);
}

}  // namespace qor
