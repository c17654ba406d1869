/*
 * Builds the pieces of the team overview from the data passed in: the badge row, the card with the
 * team's shape and the summary cards that lead to the detail pages. The public functions keep no
 * state and return widgets without a parent, which the caller has to place. teamShapeCard() lays
 * out the radar and takes its text from shapeText(); both ask shapeKnown(), so they agree on
 * whether there is a shape. Taps go through open(), which pushes a route from the tapped widget.
 */
#include "app/features/team_stats/overview/overview_cards.h"

#include "lib/routing/route_push.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_summary_card.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_stats/models/role_coverage.h"
#include "app/features/team_stats/overview/overview_rules.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_radar.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace qor {

namespace {

constexpr char16_t kRadarIcon = 0xe8e1;         // track_changes: the radar face of the bundled font
constexpr char16_t kPersonSearchIcon = 0xf106;  // person_search
constexpr char16_t kAttendanceIcon = 0xe614;    // event_available
constexpr char16_t kStandingsIcon = 0xf20c;     // leaderboard

// A wrapping row places its items at their own width, and these texts take
// the width they are given: hold them at the width of their text.
QWidget* atTextWidth(QWidget* view, const QString& text, int extra = 0) {
  // The font here must be the one the text is drawn in, or the width comes out wrong. extra is for
  // what the view holds beside its text: an advance of 120 with 18 extra gives a minimum of 139.
  const QFontMetrics metrics(QorType::captionStyle(std::nullopt, 500).font);
  view->setMinimumWidth(metrics.horizontalAdvance(text) + extra + 1);
  return view;
}

void open(QWidget* from, const QString& location) {
  // The widget may have been deleted since the callback was made. The router is looked up at the
  // tap, not at building time, when the widget has no parent yet.
  if (!from) return;
  startDetached(pushRouteLogged(routing::Router::of(from), location, QStringLiteral("TeamStats")));
}

// A summary card that opens `location`.
QWidget* summaryCard(const QString& key, const QString& title, char16_t icon, OverviewFigures figures,
                     const QString& line, const QString& location) {
  // The tap callback goes into the options before the card exists, so it holds a shared slot that
  // is filled once the card is made. The slot is a QPointer, which reads as null after the card's
  // deletion and does not keep it alive.
  auto self = std::make_shared<QPointer<QWidget>>();
  QorSummaryCard::Options o;
  o.title = title;
  o.icon = icon;
  o.figures = std::move(figures);
  o.summary = line;
  o.onTap = [self, location] { open(*self, location); };
  auto* card = new QorSummaryCard(std::move(o));
  card->setObjectName(key);
  *self = card;
  return card;
}

QWidget* pill(const QString& label, TaPill::ColorSource color, SquadRole role, const QString& key) {
  auto* p = new TaPill(label, std::move(color), squadRoleIcon(role).codePoint);
  p->setObjectName(key);
  return p;
}

QWidget* shapeText(const TeamStatsScope& scope, const OverviewData& data) {
  using namespace ui;
  const TeamStatsOverview& o = data.overview;
  QWidget* caption = taCaption(teamShapeCaption(o.rosterCount), {}, QStringLiteral("team-stats-shape-caption"));
  // Without a shape the riders' names stand in for the verdict and the chips, and no way to the
  // recruiting page is offered here, even to staff.
  if (!shapeKnown(o)) {
    return Column{caption, Space{QorSpace::s8},
                  qorFlowLabel(QStringLiteral("Shape appears after 3 raced stages or ZRL races"),
                               QorType::headingStyle(std::nullopt, 700), QStringLiteral("team-stats-no-shape")),
                  Space{QorSpace::s8},
                  qorFlowLabel(riderNamesLine(o.riders), QorType::bodyStyle(QorColors::textSecondary()),
                               QStringLiteral("team-stats-shape-riders"))}
        .widget(nullptr);
  }
  const QList<RoleDepth> coverage = roleCoverage(o.riders);
  const SquadVerdict verdict = squadVerdict(coverage, o.nextRound);

  // At most three chips: the first two strong roles, then the first gap, in the order of coverage.
  // Strong, gap, strong, strong, gap yields strong, strong, gap. Two strong chips share one object
  // name, so a lookup by name can find more than one.
  std::vector<Item> chips;
  for (const RoleDepth& d : coverage) {
    if (d.verdict() != RoleVerdict::strong) continue;
    chips.push_back(pill(squadRoleLabel(d.role) + QStringLiteral(" · strong"), &QorColors::success, d.role,
                         QStringLiteral("team-stats-chip-strong")));
    if (chips.size() == 2) break;
  }
  for (const RoleDepth& d : coverage)
    if (d.verdict() == RoleVerdict::gap) {
      chips.push_back(pill(squadRoleLabel(d.role) + QStringLiteral(" · gap"), &QorColors::warning, d.role,
                           QStringLiteral("team-stats-chip-gap")));
      break;
    }

  QWidget* action = nullptr;
  const QString recruiting = QStringLiteral("/team-stats/recruiting") + scope.query();
  // Missing ideas count as 0 matches. The button needs both staff rights and at least one match;
  // otherwise action stays null, which the when() tests below check.
  const int matches = data.ideas ? data.ideas->matches() : 0;
  if (o.caps.staff && matches > 0) {
    // The same late-filled slot as in summaryCard(), since the callback needs the action it
    // belongs to.
    auto self = std::make_shared<QPointer<QWidget>>();
    action = new TaAction(ridersWhoFitText(matches), kPersonSearchIcon, [self, recruiting] { open(*self, recruiting); },
                          true, QStringLiteral("team-stats-see-fit"));
    *self = action;
  }
  // Beside the radar the text stands in the middle of the card's height.
  return Column{Stretch{},
                caption,
                Space{QorSpace::s8},
                qorFlowLabel(verdict.headline, QorType::headingStyle(std::nullopt, 700),
                             QStringLiteral("team-stats-verdict")),
                when(verdict.detail.has_value(), Space{QorSpace::s8}),
                when(verdict.detail.has_value(),
                     qorFlowLabel(verdict.detail.value_or(QString()), QorType::bodyStyle(QorColors::textSecondary()),
                                  QStringLiteral("team-stats-verdict-detail"))),
                when(!chips.empty(), Space{QorSpace::s12}),
                when(!chips.empty(), Wrap{gap(QorSpace::s8, QorSpace::s8), chips}),
                when(action != nullptr, Space{QorSpace::s16}),
                when(action != nullptr, align(action, Qt::AlignLeft)),
                Stretch{}}
      .widget(nullptr);
}

}  // namespace

QWidget* overviewBadgeRow(const TeamStatsOverview& overview) {
  using namespace ui;
  const std::optional<Squad>& squad = overview.squad;
  // A squad with no league code, category or division gets no badge; the race note below needs
  // only the squad itself.
  const bool badge = squad && (squad->leagueCode || squad->category || squad->divisionNo);
  // One string serves as the text and as its measure, so the two cannot drift apart.
  const QString kRaceNote = QStringLiteral("· 5 race each Tuesday");
  auto* source = new SourceTag(StatsSource::ours);
  atTextWidth(source, source->text(), QorSize::iconXs + QorSpace::s4);
  auto* meter = new RosterLimitMeter(overview.rosterCount, false);
  meter->setObjectName(QStringLiteral("team-stats-roster"));
  QWidget* roster =
      Row{meter, when(squad.has_value(), Space{QorSpace::s8}),
          when(squad.has_value(), atTextWidth(taSmall(kRaceNote, {}, std::nullopt, QStringLiteral("team-stats-race-note")),
                                              kRaceNote))}
          .widget(nullptr);
  QWidget* row = nullptr;
  if (badge) {
    auto* b = new SquadBadge(*squad, false);
    b->setObjectName(QStringLiteral("team-stats-squad-badge"));
    row = Wrap{gap(QorSpace::s16, QorSpace::s8), b, roster, source}.widget(nullptr);
  } else {
    row = Wrap{gap(QorSpace::s16, QorSpace::s8), roster, source}.widget(nullptr);
  }
  row->setObjectName(QStringLiteral("team-stats-badges"));
  return row;
}

QWidget* teamShapeCard(const TeamStatsScope& scope, const OverviewData& data, bool compact) {
  using namespace ui;
  const TeamStatsOverview& o = data.overview;
  QWidget* text = shapeText(scope, data);
  QWidget* content = nullptr;
  // The radar is read only when shapeKnown() holds, so that function must not say yes while
  // o.radar is empty.
  if (!shapeKnown(o)) {
    content = Column{text}.widget(nullptr);
  } else {
    auto* radar = new TaRadar({TaRadarSeries{*o.radar, QorColors::primary()}}, compact ? 240 : 260, false);
    radar->setObjectName(QStringLiteral("team-stats-radar"));
    // Compact puts the radar above the text; otherwise they stand side by side, and the stretches
    // in shapeText() centre the text against the radar's height.
    if (compact)
      content = Column{align(radar, Qt::AlignHCenter), Space{QorSpace::s16}, text}.widget(nullptr);
    else
      content = Row{align(radar, Qt::AlignTop), Space{QorSpace::s24}, grow(text)}.widget(nullptr);
  }
  return new TaCard(content, true, QMargins(24, 24, 24, 24), QStringLiteral("team-stats-hero"));
}

// Gives two to four cards in a fixed order: strengths and attendance come without a condition,
// recruiting needs staff rights and standings needs a squad in the scope. A member without a squad
// gets two, staff with one get four. The routes all end in the query of the same scope, so the
// detail pages open for the team seen here.
QList<QWidget*> overviewSummaryCards(const TeamStatsScope& scope, const OverviewData& data, bool compact, int year) {
  const TeamStatsOverview& o = data.overview;
  const QString query = scope.query();
  const QList<RoleDepth> coverage = roleCoverage(o.riders);
  QList<QWidget*> cards;
  cards << summaryCard(QStringLiteral("team-stats-card-strengths"), QStringLiteral("Strengths and gaps"), kRadarIcon,
                       takeFigures(strengthsFigures(coverage, o, year), compact), strengthsLine(coverage, o.riders, year),
                       QStringLiteral("/team-stats/strengths") + query);
  // This is the same route as behind the action in shapeText(), so the two must change together.
  if (o.caps.staff)
    cards << summaryCard(QStringLiteral("team-stats-card-recruiting"), QStringLiteral("Recruiting ideas"),
                         kPersonSearchIcon, takeFigures(recruitingFigures(data.ideas, o.watchlistCount), compact),
                         recruitingLine(data.ideas), QStringLiteral("/team-stats/recruiting") + query);
  // Every member sees this card; only staff see who missed races (the
  // per-rider attendance is theirs alone).
  cards << summaryCard(QStringLiteral("team-stats-card-attendance"), QStringLiteral("Attendance"), kAttendanceIcon,
                       takeFigures(attendanceFigures(data.attendance), compact),
                       attendanceLine(data.attendance, o.caps.staff), QStringLiteral("/team-stats/attendance") + query);
  if (scope.squad)
    cards << summaryCard(QStringLiteral("team-stats-card-standings"), QStringLiteral("Standings"), kStandingsIcon,
                         takeFigures(standingsFigures(data.standings, scope.squad), compact),
                         standingsFooter(data.standings), QStringLiteral("/team-stats/standings") + query);
  cards.removeAll(nullptr);
  return cards;
}

}  // namespace qor
