#include "app/features/home/views/team_report_card.h"

#include "app/core/league/league_cache.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/page_revisit.h"
#include "app/features/home/models/team_report_values.h"
#include "app/features/home/views/home_card.h"
#include "lib/base/unhandled.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace qor {

TeamReportCard::TeamReportCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("home-report-card"));
  auto* column = new QWidget;
  content_ = new QVBoxLayout(column);
  content_->setContentsMargins(18, 0, 18, 16);
  content_->setSpacing(0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new HomeCard(column, 0, false, this));
  revisit_ = new PageRevisit(this, [this] { onPageRevisited(); });
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] { onCacheChanged(); });
  // A palette or accent change: every colour is read anew.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  compact_ = isCompact(this);
  // A summary and board the cache holds arrive before the first frame: the
  // report is then built once, without the skeleton first.
  startDetached(load());
  if (!shown_) rebuild();
}

TeamReportCard::~TeamReportCard() = default;

QCoro::Task<void> TeamReportCard::load() {
  return runLoad(QPointer<TeamReportCard>(this), loads_.take());
}

QCoro::Task<void> TeamReportCard::runLoad(QPointer<TeamReportCard> self, LoadTicket ticket) {
  LeagueCache& cache = LeagueCache::instance();
  // Both reads start together; the board's rules follow the summary.
  auto boardRead = cache.homeBoard();
  auto summaryRead = cache.homeSummary();
  HomeSummary summary;
  try {
    summary = co_await std::move(summaryRead);
  } catch (...) {
    if (!self || !ticket.isNewest()) co_return;
    // A shown team stays as it is, and nothing is said.
    if (self->state_.team) co_return;
    self->state_.error = std::current_exception();
    self->state_.loading = false;
    self->rebuild();
    co_return;
  }
  if (!self || !ticket.isNewest()) co_return;
  self->state_.team = summary.team;
  self->state_.treasury = summary.team ? summary.treasury : std::nullopt;
  self->state_.table = summary.table;
  self->state_.season = summary.resultsSeason;
  self->state_.loading = false;
  self->state_.error = nullptr;
  const bool boardAtHand = boardRead.isReady();
  if (!boardAtHand) self->rebuild();
  self->revisit_->markPageLoaded();
  std::optional<DivisionRules> rules;
  try {
    const HomeBoard board = co_await std::move(boardRead);
    rules = HomeBoardModel::fromJson(board.answer).division;
  } catch (...) {
    // No board: no rules, only the current division shows.
  }
  if (!self || !ticket.isNewest()) co_return;
  self->state_.rules = teamReportRules(rules, summary.divisionId);
  self->rebuild();
}

QCoro::Task<void> TeamReportCard::runCacheReload(QPointer<TeamReportCard> self) {
  self->busy_ = true;
  co_await self->load();
  if (self) self->busy_ = false;
}

void TeamReportCard::onCacheChanged() {
  if (busy_ || !revisit_->pageVisible()) return;
  startDetached(runCacheReload(QPointer<TeamReportCard>(this)));
}

void TeamReportCard::onPageRevisited() {
  if (revisit_->pageNeedsReload()) onCacheChanged();
}

void TeamReportCard::retry() {
  state_.loading = true;
  state_.error = nullptr;
  rebuild();
  startDetached(load());
}

void TeamReportCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool compact = isCompact(this);
  if (compact != compact_) {
    compact_ = compact;
    rebuild();
  }
}

void TeamReportCard::rebuild() {
  if (shown_) {
    shown_->hide();
    shown_->deleteLater();
  }
  QPointer<TeamReportCard> self(this);
  // The table's rows enter once; a rebuilt report (rules arriving, a reload,
  // a palette change) shows them at rest.
  const bool tableShows = !state_.loading && state_.team && !state_.table.isEmpty();
  QWidget* view = teamReportView(
      state_, compact_,
      [self] {
        if (self) self->retry();
      },
      tableShows && !tableEntered_);
  if (tableShows) tableEntered_ = true;
  shown_ = view;
  content_->addWidget(view);
}

}  // namespace qor
