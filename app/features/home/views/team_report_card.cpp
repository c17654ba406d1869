#include "app/features/home/views/team_report_card.h"

#include "app/core/league/league_cache.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/motion/qor_number_format.h"
#include "app/core/widgets/offline_aware.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_stat_tile.h"
#include "app/features/home/models/team_report_values.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/league_press_line.h"
#include "app/features/home/views/open_home_route.h"
#include "app/features/home/views/team_report_parts.h"
#include "app/features/home/views/tv_table_view.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kLeaderboardIcon = 0xf20c;  // leaderboard

QPushButton* textButton(const QString& text, const QString& key, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  qorSetButtonKind(button, QorButtonKind::text);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  QorType::captionStyle(QorColors::primary(), 700).applyTo(button);
  return button;
}

int clampedInt(qint64 n) {
  return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QLabel* mutedLine(const QString& text, QWidget* parent) {
  return homeLabel(text, QorTextStyle{QorType::font(12), QorColors::textMuted(), std::nullopt}, parent);
}

}  // namespace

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
  compact_ = isCompact(this);
  rebuild();
  startDetached(load());
}

TeamReportCard::~TeamReportCard() = default;

QCoro::Task<void> TeamReportCard::load() {
  return runLoad(QPointer<TeamReportCard>(this), ++generation_);
}

QCoro::Task<void> TeamReportCard::runLoad(QPointer<TeamReportCard> self, quint64 generation) {
  LeagueCache& cache = LeagueCache::instance();
  // Both reads start together; the board's rules follow the summary.
  auto boardRead = cache.homeBoard();
  auto summaryRead = cache.homeSummary();
  HomeSummary summary;
  try {
    summary = co_await std::move(summaryRead);
  } catch (...) {
    if (!self || self->generation_ != generation) co_return;
    // A shown team stays as it is, and nothing is said.
    if (self->team_) co_return;
    self->error_ = std::current_exception();
    self->loading_ = false;
    self->rebuild();
    co_return;
  }
  if (!self || self->generation_ != generation) co_return;
  self->team_ = summary.team;
  self->treasury_ = summary.team ? summary.treasury : std::nullopt;
  self->table_ = summary.table;
  self->season_ = summary.resultsSeason;
  self->loading_ = false;
  self->error_ = nullptr;
  self->rebuild();
  self->revisit_->markPageLoaded();
  std::optional<DivisionRules> rules;
  try {
    const HomeBoard board = co_await std::move(boardRead);
    rules = HomeBoardModel::fromJson(board.answer).division;
  } catch (...) {
    // No board: no rules, only the current division shows.
  }
  if (!self || self->generation_ != generation) co_return;
  self->rules_ = teamReportRules(rules, summary.divisionId);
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
  loading_ = true;
  error_ = nullptr;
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

QWidget* TeamReportCard::buildBody() {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("home-report-body"));
  const TeamSummary& team = *team_;
  auto* name = homeLabel(team.name, QorTextStyle{QorType::font(18, 800), QorColors::textPrimary(), std::nullopt}, body);
  name->setObjectName(QStringLiteral("home-report-team-name"));
  const auto whole = [](int n) { return qorFormatWhole(n); };
  auto* points = new QorStatTile(QStringLiteral("Points"), clampedInt(team.totalPoints), whole, false,
                                 QorStatSize::heading, body);
  points->setObjectName(QStringLiteral("home-report-points"));
  auto* roster = new QorStatTile(QStringLiteral("Roster"), team.rosterSize, whole, false, QorStatSize::heading, body);
  roster->setObjectName(QStringLiteral("home-report-roster"));
  QorStatTile* treasury = nullptr;
  if (treasury_) {
    treasury = new QorStatTile(QStringLiteral("Treasury"), clampedInt(*treasury_),
                               [](int n) { return formatCreditsCompact(n); }, false, QorStatSize::heading, body);
    treasury->setObjectName(QStringLiteral("home-report-treasury"));
  }
  const QList<DivChip> chips = eligibleDivisionChips(
      team.divisionName, team.position ? std::optional<qint64>(*team.position) : std::nullopt, rules_, table_.size());
  QWidget* divisions = eligibleDivisionsRow(chips);
  Column{Row{gap(12), align(new TeamMonogram(teamReportInitials(team.name), body), Qt::AlignVCenter), grow(name, 1)},
         Space{16},
         Row{gap(16), points, roster, when(treasury != nullptr, Item(treasury)), Stretch{}},
         when(divisions != nullptr, Item(std::vector<Item>{Space{16}, divisions})),
         Stretch{}}
      .into(body);
  return body;
}

QWidget* TeamReportCard::buildStandingsPanel() {
  using namespace ui;
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("home-report-standings"));
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  auto* title = new TeamReportElidedLine(teamReportStandingsTitle(season_, team_->divisionName), font,
                                         QorColors::textMuted(), panel);
  title->setObjectName(QStringLiteral("home-report-standings-title"));
  QWidget* table = nullptr;
  if (table_.isEmpty()) {
    auto* line = mutedLine(teamReportEmptyTableText(season_), panel);
    line->setObjectName(QStringLiteral("home-report-standings-empty"));
    table = line;
  } else {
    table = new TvTableView(teamReportRows(table_, team_->id, rules_), panel);
  }
  Column{Row{align(new QorIconGlyph(kLeaderboardIcon, 12, QorColors::textMuted(), panel), Qt::AlignVCenter), Space{6},
             grow(title, 1)},
         Space{8}, table, Stretch{}}
      .into(panel);
  return panel;
}

void TeamReportCard::rebuild() {
  using namespace ui;
  if (shown_) {
    shown_->hide();
    shown_->deleteLater();
  }
  auto* view = new QWidget;
  QPointer<TeamReportCard> self(this);
  auto* heading = homeLabel(QStringLiteral("Team Report"),
                            QorTextStyle{QorType::font(12, 600), QorColors::textSecondary(), std::nullopt}, view, false);
  std::vector<Item> header{heading, Stretch{}};
  if (team_) {
    for (const auto& [text, route, key] : {std::tuple{"My Team", "/my-team", "home-report-my-team"},
                                           std::tuple{"Standings", "/standings", "home-report-standings-link"}}) {
      auto* link = textButton(QString::fromLatin1(text), QString::fromLatin1(key), view);
      link->setContentsMargins(8, 0, 8, 0);
      connect(link, &QPushButton::clicked, this, [this, route = QString::fromLatin1(route)] { openHomeRoute(this, route); });
      header.push_back(link);
    }
  }
  auto* headerRow = Row{Item(std::move(header))}.widget(view);
  headerRow->setFixedHeight(44);
  std::vector<Item> items{headerRow};
  if (loading_) {
    items.push_back(teamReportSkeleton(compact_));
  } else if (team_) {
    auto* press = new HomePressLine(*team_, season_, view);
    items.push_back(press);
    QWidget* body = buildBody();
    QWidget* panel = buildStandingsPanel();
    if (compact_) {
      items.push_back(Column{body, Space{14}, teamReportDivider(false), Space{14}, panel});
    } else {
      panel->setFixedWidth(240);
      items.push_back(Row{grow(body, 1), Space{18}, teamReportDivider(true), Space{18}, panel});
    }
  } else if (!error_) {
    auto* line = mutedLine(QStringLiteral("No active team yet — Get started above shows the way in."), view);
    line->setObjectName(QStringLiteral("home-report-no-team"));
    items.push_back(line);
  } else {
    auto* row = new QWidget;
    QColor color = QorColors::error();
    color.setAlphaF(0.8f);
    auto* text = homeLabel(QStringLiteral("Could not load team report"),
                           QorTextStyle{QorType::font(12), color, std::nullopt}, row);
    auto* retry = textButton(QStringLiteral("Retry"), QStringLiteral("home-report-retry"), row);
    connect(retry, &QPushButton::clicked, this, [self] {
      if (self) self->retry();
    });
    Row{gap(QorSpace::s8), grow(text, 1), retry}.into(row);
    auto* offline = new OfflineAware(row, error_, true);
    offline->setObjectName(QStringLiteral("home-report-error"));
    items.push_back(offline);
  }
  Column{Item(std::move(items))}.into(view);
  shown_ = view;
  content_->addWidget(view);
}

}  // namespace qor
