/*
 * Builds a tabbed card from one set of inputs: a tab for the own division and, when it is a
 * different one, a tab for the neighbour. The constructor gathers the tabs first, calling panel()
 * for each, then hands them to the card with the title, status and start tab. panel() picks a
 * table, skeleton, error row or empty text from what is held. The inputs stay in a member because
 * panel() and the retry button read them after the constructor argument has been moved away.
 */
#include "app/features/home/views/league_standings_card.h"

#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/home/models/league_table_rows.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/rl_status_line.h"
#include "app/features/home/views/tv_table_view.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace qor {

namespace {
constexpr char16_t kLeaderboardIcon = 0xe242;  // format_list_numbered
}  // namespace

void LeagueStandingsTabbed::openStandings(const QWidget* context) {
  // A null context, or one with no router found for it, falls back to the app's router, so the
  // link still leads somewhere.
  routing::Router* router = context ? routing::Router::of(context) : nullptr;
  if (!router) router = &appRouter();
  router->go(QStringLiteral("/standings"));
}

LeagueStandingsTabbed::LeagueStandingsTabbed(LeagueStandingsInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("league-home-standings"));
  std::vector<QorCardTab> tabs;
  tabs.push_back({inputs_.standings ? leagueDivisionName(*inputs_.standings) : QStringLiteral("Your division"),
                  panel(inputs_.standings, true), QStringLiteral("league-standings-tab-own")});
  // The neighbour gets a tab even while the own standings are absent, but not when both carry the
  // same division id, which would show one table twice. Since its value is present here, the
  // skeleton and error row can appear only in the own tab.
  const bool second = inputs_.neighbour && (!inputs_.standings || inputs_.neighbour->divisionId != inputs_.standings->divisionId);
  if (second)
    tabs.push_back({leagueDivisionName(*inputs_.neighbour), panel(inputs_.neighbour, false),
                    QStringLiteral("league-standings-tab-other")});
  QorTabbedCard::Options o;
  o.title = QStringLiteral("Standings");
  o.icon = kLeaderboardIcon;
  if (inputs_.standings)
    o.status = standingsSubtitle(*inputs_.standings, inputs_.teamId, inputs_.rules).value_or(QString());
  o.height = inputs_.height;
  // The remembered tab may be gone after a rebuild: index 1 with only the own tab left becomes
  // clamp(1, 0, 0) = 0.
  o.initialIndex = std::clamp(inputs_.initialTab, 0, int(tabs.size()) - 1);
  card_ = new QorTabbedCard(std::move(o), std::move(tabs), this);
  card_->setObjectName(QStringLiteral("league-standings-card"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(card_);
}

QWidget* LeagueStandingsTabbed::panel(const std::optional<StandingsLatest>& standings, bool own) {
  using namespace ui;
  // The callbacks go to child widgets and may run late, so they hold a guarded pointer. Once this
  // widget is gone it reads as null, and openStandings() then uses the app's router.
  QPointer<LeagueStandingsTabbed> self(this);
  auto open = [self] { openStandings(self); };
  // Held standings win over both flags, so a refresh or a failed reload keeps the table on screen.
  // With nothing held, loading is tested before failed, and a running retry shows the skeleton.
  if (!standings && inputs_.loading) {
    auto* bars = new QWidget;
    auto* column = new QVBoxLayout(bars);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (double factor : {0.70, 0.55, 0.62, 0.48, 0.58}) {
      column->addSpacing(QorSpace::s8);
      column->addWidget(qorSkeletonBar(QorSkeletonBarSpec{.widthFactor = factor, .height = 14, .radius = 4}));
      column->addSpacing(QorSpace::s8);
    }
    auto* skeleton = new QorSkeleton(bars, QStringLiteral("Loading standings"));
    skeleton->setObjectName(QStringLiteral("league-standings-loading"));
    return skeleton;
  }
  if (!standings && inputs_.failed) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("league-standings-error"));
    auto* text = homeLabel(QStringLiteral("Could not load the standings"), QorType::bodyStyle(QorColors::error()), row);
    auto* retry = new QPushButton(QStringLiteral("Retry"), row);
    retry->setObjectName(QStringLiteral("league-standings-retry"));
    qorSetButtonKind(retry, QorButtonKind::text);
    retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(retry, &QPushButton::clicked, this, [self] {
      // retry may be unset, and calling an empty std::function throws.
      if (self && self->inputs_.retry) self->inputs_.retry();
    });
    Row{gap(QorSpace::s8), grow(text, 1), retry}.into(row);
    return row;
  }
  if (standings && !standings->teams.isEmpty()) {
    // Moves and division rules belong to the own division, so the neighbour's rows are made
    // without them. The team id goes to both.
    auto rows = leagueTableRows(*standings, own ? inputs_.moves : QHash<QString, qint64>(), inputs_.teamId,
                                own ? inputs_.rules : std::nullopt);
    return new LeagueTvTable(std::move(rows), open, inputs_.animate);
  }
  // Reached with no standings and neither flag set, or with standings that list no teams;
  // standingsEmptyText() is given the optional itself, so it can tell the two apart.
  auto* empty = new QWidget;
  auto* text = homeLabel(standingsEmptyText(standings), QorType::bodyStyle(QorColors::textSecondary()), empty);
  text->setObjectName(QStringLiteral("league-standings-empty"));
  auto* link = new RlLink(QStringLiteral("Full table"), open, std::nullopt, empty);
  link->setObjectName(QStringLiteral("league-standings-see-all"));
  Column{gap(QorSpace::s8), text, align(link, Qt::AlignLeft)}.into(empty);
  return empty;
}

}  // namespace qor
