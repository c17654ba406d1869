/*
 * Draws the division of a squad as a table of places in which only the squad's own row has a name.
 * divisionTableRows() turns the place, the zone sizes and the points into rows, DivisionRowsView
 * paints them, and DivisionTableView sets them in a card with caption, headline, zone chip and
 * actions. DivisionTableScreen passes its options to the team stats frame; their builder makes a
 * StandingsLoader, whose callback builds the table view from the standings it receives.
 */
#include "app/features/team_stats/standings/division_table_screen.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/team_stats/club/wtrl_link_sheet.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/standings/standings_parts.h"
#include "app/features/team_stats/standings/standings_text.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_text.h"
#include "app/features/team_stats/views/ta_wtrl.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

namespace qor {

namespace {

constexpr int kRowHeight = 44;
constexpr int kRowGap = 4;
constexpr char16_t kOpenInNew = 0xe89e;

}  // namespace

int divisionRowCount(std::optional<int> of) {
  // An unknown size counts as 8 teams. Zero or less gives an empty table, and kMaxDivisionTeams
  // caps the rows that a large value could ask for.
  return std::clamp(of.value_or(8), 0, kMaxDivisionTeams);
}

QList<DivisionRow> divisionTableRows(const SquadStandings& standings) {
  const int n = divisionRowCount(standings.of);
  // Unknown and negative zone sizes count as 0, so that zone marks no row.
  const int up = std::max(0, standings.up.value_or(0));
  const int down = std::max(0, standings.down.value_or(0));
  QList<DivisionRow> rows;
  rows.reserve(n);
  for (int i = 1; i <= n; ++i) {
    DivisionRow row;
    row.place = i;
    // A place outside 1 to n matches no row, and the table then shows none as ours.
    row.ours = standings.place && *standings.place == i;
    const bool promotion = i <= up;
    // With 8 teams and 2 down, places above 6 drop, so 7 and 8.
    const bool drop = i > n - down;
    // The order settles overlaps: our own row comes first, then promotion before drop. With 3
    // teams, 2 up and 2 down, place 2 lies in both zones and is tinted as promotion.
    row.tint = row.ours ? DivisionRow::Tint::ours
               : promotion ? DivisionRow::Tint::promotion
               : drop      ? DivisionRow::Tint::drop
                           : DivisionRow::Tint::plain;
    // The end text is chosen apart from the tint. Our row shows its points when they are known;
    // without them it still reads "Up" or "Down" if it lies in a zone, while keeping its own tint.
    if (row.ours && standings.points) {
      row.tone = DivisionRow::Tone::points;
      row.end = standingsPoints(standings.points) + QStringLiteral(" pts");
    } else if (promotion) {
      row.tone = DivisionRow::Tone::up;
      row.end = QStringLiteral("Up");
    } else if (drop) {
      row.tone = DivisionRow::Tone::down;
      row.end = QStringLiteral("Down");
    }
    rows << row;
  }
  return rows;
}

DivisionRowsView::DivisionRowsView(QList<DivisionRow> rows, QString squadName, QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)), squadName_(std::move(squadName)) {
  setObjectName(QStringLiteral("division-rows"));
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // The height depends on the number of rows alone and not on the width, so it can be fixed here,
  // once rows_ is set.
  setFixedHeight(sizeHint().height());
}

QSize DivisionRowsView::sizeHint() const {
  const int n = int(rows_.size());
  // 8 rows take 8 * 44 + 7 * 4 = 380 pixels. The test for 0 avoids a height of -4, as there is one
  // gap fewer than rows.
  return QSize(320, n == 0 ? 0 : n * kRowHeight + (n - 1) * kRowGap);
}

QSize DivisionRowsView::minimumSizeHint() const {
  return QSize(0, sizeHint().height());
}

void DivisionRowsView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect visible = event ? event->rect() : rect();
  const QFont numberFont = QorType::bodyStyle(std::nullopt, 700).font;
  const QFont nameFont = QorType::bodyStyle(std::nullopt, 600).font;
  const QFont smallFont = QorType::captionStyle(std::nullopt, 500).font;
  for (int i = 0; i < rows_.size(); ++i) {
    const QRect box(0, i * (kRowHeight + kRowGap), width(), kRowHeight);
    // Rows outside the area to repaint are skipped. The third row, for example, starts at 2 * 48 =
    // 96.
    if (!box.intersects(visible)) continue;
    const DivisionRow& row = rows_[i];
    QColor fill;
    switch (row.tint) {
      case DivisionRow::Tint::ours: fill = qorWithOpacity(QorColors::primary(), 0.18); break;
      case DivisionRow::Tint::promotion: fill = qorWithOpacity(QorColors::success(), 0.08); break;
      case DivisionRow::Tint::drop: fill = qorWithOpacity(QorColors::error(), 0.1); break;
      case DivisionRow::Tint::plain: fill = qorWithOpacity(QorColors::overlay(), 0.04); break;
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(box), 8, 8);
    painter.fillPath(shape, fill);

    const QRect inner = box.adjusted(12, 0, -12, 0);
    painter.setFont(numberFont);
    painter.setPen(QorColors::textPrimary());
    const QRect numberBox(inner.left(), inner.top(), 28, inner.height());
    painter.drawText(numberBox, Qt::AlignLeft | Qt::AlignVCenter, QString::number(row.place));

    int endWidth = 0;
    if (!row.end.isEmpty()) {
      const bool points = row.tone == DivisionRow::Tone::points;
      painter.setFont(points ? nameFont : smallFont);
      painter.setPen(row.tone == DivisionRow::Tone::up     ? QorColors::success()
                     : row.tone == DivisionRow::Tone::down ? QorColors::error()
                                                           : QorColors::textPrimary());
      // Measured with the font just set, as points and zone words use different ones. A width of 0
      // means there is no end text and no room is kept for it.
      endWidth = QFontMetrics(painter.font()).horizontalAdvance(row.end);
      painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, row.end);
    }
    const int left = numberBox.right() + 8;
    // At a width of 320 the name or bar starts at 47, as numberBox ends at 39. An end text 30 wide
    // moves its right edge from 307 to 265.
    const int right = inner.right() - (endWidth ? endWidth + 12 : 0);
    // In a very narrow row only the place and the end text are drawn; a name or bar would have no
    // width left.
    if (right <= left) continue;
    if (row.ours) {
      painter.setFont(nameFont);
      painter.setPen(QorColors::textPrimary());
      const QString name = QFontMetrics(nameFont).elidedText(squadName_, Qt::ElideRight, right - left);
      painter.drawText(QRect(left, inner.top(), right - left, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       name);
    } else {
      QPainterPath bar;
      const QRectF barBox(left, box.center().y() - 5, right - left, 10);
      bar.addRoundedRect(barBox, 5, 5);
      painter.fillPath(bar, qorWithOpacity(QorColors::overlay(), 0.1));
    }
  }
}

DivisionTableView::DivisionTableView(TeamStatsScope scope, std::shared_ptr<const SquadStandings> standings,
                                     StandingsRefresh refresh, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("division-view"));
  setMaximumWidth(640);
  // s refers into the shared standings, which this constructor holds only while it runs, so the
  // link action below captures its own copy of the URL.
  const SquadStandings& s = *standings;
  // The squad that came with the standings wins over the one in the scope. With neither, the
  // division and the name stay empty and the link has no URL.
  const std::optional<Squad> squad = s.squad ? s.squad : scope.squad;
  const QString division = squad ? squad->divisionLabel() : QString();
  // The same count that divisionTableRows() uses, so the headline and the table agree on the size.
  const int n = divisionRowCount(s.of);

  auto* caption = taCaption(standingsCaptionText(division, s), {}, QStringLiteral("division-caption"));
  caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QWidget* place = standingsPlaceHeadline(s.place, standingsTail(n, s.points), QStringLiteral("No place typed yet"));
  auto* rows = new DivisionRowsView(divisionTableRows(s), squad ? squad->name : QString());
  QWidget* table = Column{gap(QorSpace::s12),
                          caption,
                          place,
                          Row{zoneChip(s.zone, s.zoneLabel()), Stretch{}},
                          rows,
                          new SourceTag(StatsSource::captain)}
                       .widget();
  auto* card = new TaCard(table, true, QMargins(16, 16, 16, 16), QStringLiteral("division-table"));

  QList<QWidget*> actions;
  QPointer<DivisionTableView> self(this);
  const std::optional<QString> wtrlUrl = squad ? squad->wtrlUrl : std::nullopt;
  actions << new TaAction(
      QStringLiteral("Open on WTRL"), kOpenInNew, [self, wtrlUrl] { openWtrl(self, wtrlUrl); }, false,
      QStringLiteral("division-open-wtrl"));
  // A null result means there is no such action to offer, and the card then gets the WTRL link
  // alone.
  if (QWidget* enter = enterPlaceAction(QStringLiteral("Enter our place"), s, std::move(refresh),
                                        QStringLiteral("division-enter-place")))
    actions << enter;
  auto* locked = new WtrlLockedCard(
      QStringLiteral("The other teams come later"),
      QStringLiteral("Names, points and the gap to the teams around you come from WTRL. We show them once WTRL says "
                     "yes in writing. Until then: your own place, typed by your captain."),
      actions);
  Column{gap(QorSpace::s16), card, locked}.into(this);
}

namespace {

TeamStatsFrameOptions divisionOptions(std::optional<QString> squadId) {
  TeamStatsFrameOptions o;
  o.title = QStringLiteral("Division table");
  o.subtitle = [](const TeamStatsScope& scope) { return scope.squad ? scope.squad->badge(true) : QString(); };
  o.builder = [](QWidget*, const TeamStatsScope& scope) -> QWidget* {
    // The squad is read without a further check below, so this test must come first.
    if (!scope.squad) return nullptr;
    TeamStatsApi* api = scope.api ? scope.api : &TeamStatsApi::instance();
    return new StandingsLoader(
        api, scope.teamId, scope.squad->id, QStringLiteral("the division"),
        [scope](QWidget*, std::shared_ptr<const SquadStandings> standings, StandingsRefresh refresh) -> QWidget* {
          // scope is captured by value because the standings arrive after this builder has
          // returned.
          return new DivisionTableView(scope, std::move(standings), std::move(refresh));
        },
        QStringLiteral("division-loader"));
  };
  o.squadId = std::move(squadId);
  o.showSwitcher = true;
  o.needsSquad = true;
  o.listKey = QStringLiteral("team-stats-division");
  return o;
}

}  // namespace

DivisionTableScreen::DivisionTableScreen(std::optional<QString> squadId, QWidget* parent)
    : TeamStatsFrame(divisionOptions(std::move(squadId)), parent) {
  setObjectName(QStringLiteral("division-table-screen"));
}

}  // namespace qor
