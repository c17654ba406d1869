/*
 * Stacks the overview's parts in one column and replaces that column when the window turns compact
 * or back. The constructor, window class changes and showEvent all go through follow(), which
 * calls build() only when the answer differs from the last one. The loaded data stays in the view,
 * so a rebuild needs no new request.
 */
#include "app/features/team_stats/overview/overview_view.h"

#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/motion/qor_stagger.h"
#include "app/features/team_stats/overview/overview_cards.h"
#include "app/features/team_stats/overview/overview_rules.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/tile_grid_layout.h"

#include <QVBoxLayout>

namespace qor {

namespace {

QWidget* cardGrid(const QList<QWidget*>& cards, bool compact) {
  auto* grid = new QWidget;
  grid->setObjectName(QStringLiteral("team-stats-cards"));
  auto* layout = new ui::TileGridLayout(grid);
  // The compact flag can be captured as a fixed value, because a change of it builds a new grid.
  layout->setColumnsRule([compact](int width) { return overviewCardColumns(width, compact); });
  layout->setCellsFillRow(false);
  layout->setSpacings(QorSpace::s16, QorSpace::s16);
  for (int i = 0; i < cards.size(); ++i)
    layout->addWidget(new QorStagger(i, cards[i], QStringLiteral("team-stats-cards")));
  return grid;
}

}  // namespace

TeamStatsOverviewView::TeamStatsOverviewView(TeamStatsScope scope, OverviewData data, QDateTime now, QWidget* parent)
    : QWidget(parent), scope_(std::move(scope)), data_(std::move(data)), now_(std::move(now)), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("team-stats-overview"));
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  follow();
  followWindowClass(this, [this] { follow(); });
}

void TeamStatsOverviewView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The view may have been built before it was in its final window, so the test is repeated on
  // show.
  follow();
}

void TeamStatsOverviewView::follow() {
  const bool compact = isCompact(this);
  // compact_ starts empty, so the first call builds whether the window is compact or not.
  if (compact_ == compact) return;
  compact_ = compact;
  build(compact);
}

void TeamStatsOverviewView::build(bool compact) {
  using namespace ui;
  if (content_) {
    // deleteLater() keeps the old column alive until control returns to the event loop; hiding it
    // now keeps it from showing beside the new one.
    content_->hide();
    content_->deleteLater();
  }
  const int year = now_.toLocalTime().date().year();
  content_ = Column{overviewBadgeRow(data_.overview),
                    Space{QorSpace::s16},
                    teamShapeCard(scope_, data_, compact),
                    Space{QorSpace::s16},
                    cardGrid(overviewSummaryCards(scope_, data_, compact, year), compact)}
                 .widget(nullptr);
  layout_->addWidget(content_);
}

}  // namespace qor
