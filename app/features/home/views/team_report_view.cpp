/*
 * Builds the widget tree of the team report from a TeamReportState. teamReportView makes the
 * header, then picks one content branch: loading, known team, no team or failed read. For a known
 * team it joins the press line, teamReportBody and teamReportStandingsPanel, stacked or side by
 * side. Nothing here updates a view once it is built, so a changed state calls for a new one. The
 * object names given to the parts are fixed keys by which they can be found.
 */
#include "app/features/home/views/team_report_view.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/motion/qor_number_format.h"
#include "app/core/widgets/offline_aware.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_stat_tile.h"
#include "app/features/home/models/team_report_values.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/league_press_line.h"
#include "app/features/home/views/open_home_route.h"
#include "app/features/home/views/team_report_parts.h"
#include "app/features/home/views/tv_table_view.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <limits>
#include <tuple>

namespace qor {

namespace {

constexpr char16_t kLeaderboardIcon = 0xf20c;  // leaderboard

// Shared by the header links and the Retry button. The minimum size keeps a short word such as
// "Retry" as large as a tap target in both directions.
QPushButton* textButton(const QString& text, const QString& key, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  qorSetButtonKind(button, QorButtonKind::text);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  QorType::captionStyle(QorColors::primary(), 700).applyTo(button);
  return button;
}

// The stat tiles count in int while points and treasury are 64-bit. Clamping pins a large value at
// the limit instead of wrapping it: 3,000,000,000 becomes 2,147,483,647.
int clampedInt(qint64 n) {
  return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QLabel* mutedLine(const QString& text, QWidget* parent) {
  return homeLabel(text, QorTextStyle{QorType::font(12), QorColors::textMuted(), std::nullopt}, parent);
}

}  // namespace

// Needs a state with a team, since s.team is dereferenced without a test; teamReportView calls it
// only in its team branch. The treasury and the divisions are optional and drop out of the layout
// when they are absent.
QWidget* teamReportBody(const TeamReportState& s) {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("home-report-body"));
  const TeamSummary& team = *s.team;
  auto* name = homeLabel(team.name, QorTextStyle{QorType::font(18, 800), QorColors::textPrimary(), std::nullopt}, body);
  name->setObjectName(QStringLiteral("home-report-team-name"));
  const auto whole = [](int n) { return qorFormatWhole(n); };
  auto* points = new QorStatTile(QStringLiteral("Points"), clampedInt(team.totalPoints), whole, false,
                                 QorStatSize::heading, body);
  points->setObjectName(QStringLiteral("home-report-points"));
  auto* roster = new QorStatTile(QStringLiteral("Roster"), team.rosterSize, whole, false, QorStatSize::heading, body);
  roster->setObjectName(QStringLiteral("home-report-roster"));
  // Stays null when the treasury is unknown, so the tile is left out and no zero is shown in its
  // place.
  QorStatTile* treasury = nullptr;
  if (s.treasury) {
    treasury = new QorStatTile(QStringLiteral("Treasury"), clampedInt(*s.treasury),
                               [](int n) { return formatCreditsCompact(n); }, false, QorStatSize::heading, body);
    treasury->setObjectName(QStringLiteral("home-report-treasury"));
  }
  // The position is widened into an optional of qint64 so that an unknown position stays unknown
  // and isn't passed on as a number. The table's size goes along as the number of teams listed.
  const QList<DivChip> chips = eligibleDivisionChips(
      team.divisionName, team.position ? std::optional<qint64>(*team.position) : std::nullopt, s.rules, s.table.size());
  QWidget* divisions = eligibleDivisionsRow(chips);
  // The 16 px gap above the divisions sits in the same item as the divisions, so a team without
  // chips leaves no empty gap. The last stretch takes the spare height and keeps the content at
  // the top.
  Column{Row{gap(12), align(new TeamMonogram(teamReportInitials(team.name), body), Qt::AlignVCenter), grow(name, 1)},
         Space{16},
         Row{gap(16), points, roster, when(treasury != nullptr, Item(treasury)), Stretch{}},
         when(divisions != nullptr, Item(std::vector<Item>{Space{16}, divisions})),
         Stretch{}}
      .into(body);
  return body;
}

// Also needs a known team, whose division names the title and whose id goes into the rows. The
// full table is handed over here, and TvTableView cuts it to its first five rows.
QWidget* teamReportStandingsPanel(const TeamReportState& s, bool animateTable) {
  using namespace ui;
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("home-report-standings"));
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  auto* title = new TeamReportElidedLine(teamReportStandingsTitle(s.season, s.team->divisionName), font,
                                         QorColors::textMuted(), panel);
  title->setObjectName(QStringLiteral("home-report-standings-title"));
  // Holds either the muted line for an empty table or the painted table, so the column below is
  // the same for both.
  QWidget* table = nullptr;
  if (s.table.isEmpty()) {
    auto* line = mutedLine(teamReportEmptyTableText(s.season), panel);
    line->setObjectName(QStringLiteral("home-report-standings-empty"));
    table = line;
  } else {
    table = new TvTableView(teamReportRows(s.table, s.team->id, s.rules), animateTable, panel);
  }
  Column{Row{align(new QorIconGlyph(kLeaderboardIcon, 12, QorColors::textMuted(), panel), Qt::AlignVCenter), Space{6},
             grow(title, 1)},
         Space{8}, table, Stretch{}}
      .into(panel);
  return panel;
}

// The order of the branches sets the priority. Loading wins over everything, a known team wins
// over an error, and an error is shown only when there is no team to show.
QWidget* teamReportView(const TeamReportState& s, bool compact, std::function<void()> retry, bool animateTable) {
  using namespace ui;
  auto* view = new QWidget;
  auto* heading = homeLabel(QStringLiteral("Team Report"),
                            QorTextStyle{QorType::font(12, 600), QorColors::textSecondary(), std::nullopt}, view, false);
  heading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  std::vector<Item> header{heading, Stretch{}};
  // The links depend on the team alone, so a state that is loading with a team known shows them
  // above the skeleton.
  if (s.team) {
    for (const auto& [text, route, key] : {std::tuple{"My Team", "/my-team", "home-report-my-team"},
                                           std::tuple{"Standings", "/standings", "home-report-standings-link"}}) {
      auto* link = textButton(QString::fromLatin1(text), QString::fromLatin1(key), view);
      link->setContentsMargins(8, 0, 8, 0);
      // The route is turned into a string of the lambda's own, and the button is the connection's
      // context, so the handler ends with the button.
      QObject::connect(link, &QPushButton::clicked, link,
                       [link, route = QString::fromLatin1(route)] { openHomeRoute(link, route); });
      header.push_back(link);
    }
  }
  auto* headerRow = Row{Item(std::move(header))}.widget(view);
  headerRow->setFixedHeight(44);
  std::vector<Item> items{headerRow};
  if (s.loading) {
    items.push_back(teamReportSkeleton(compact));
  } else if (s.team) {
    auto* press = new HomePressLine(*s.team, s.season, view);
    items.push_back(press);
    QWidget* body = teamReportBody(s);
    QWidget* panel = teamReportStandingsPanel(s, animateTable);
    if (compact) {
      // The gaps of 14 and 18 and the panel width of 240 are repeated in teamReportSkeleton;
      // change both together.
      items.push_back(Column{body, Space{14}, teamReportDivider(false), Space{14}, panel});
    } else {
      panel->setFixedWidth(240);
      items.push_back(Row{grow(body, 1), Space{18}, teamReportDivider(true), Space{18}, panel});
    }
  } else if (!s.error) {
    auto* line = mutedLine(QStringLiteral("No active team yet — Get started above shows the way in."), view);
    line->setObjectName(QStringLiteral("home-report-no-team"));
    items.push_back(line);
  } else {
    auto* row = new QWidget;
    QColor color = QorColors::error();
    // The error colour is softened to 80 percent opacity for the text.
    color.setAlphaF(0.8f);
    auto* text = homeLabel(QStringLiteral("Could not load team report"),
                           QorTextStyle{QorType::font(12), color, std::nullopt}, row);
    auto* button = textButton(QStringLiteral("Retry"), QStringLiteral("home-report-retry"), row);
    // The callback is moved into the handler, which then owns it. It is tested before the call
    // because calling an empty std::function throws.
    QObject::connect(button, &QPushButton::clicked, button, [retry = std::move(retry)] {
      if (retry) retry();
    });
    Row{gap(QorSpace::s8), grow(text, 1), button}.into(row);
    // The error row is wrapped together with the stored exception, so the wrapper, not the row,
    // carries the object name for this state.
    auto* offline = new OfflineAware(row, s.error, true);
    offline->setObjectName(QStringLiteral("home-report-error"));
    items.push_back(offline);
  }
  Column{Item(std::move(items))}.into(view);
  return view;
}

}  // namespace qor
