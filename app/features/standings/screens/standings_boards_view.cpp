#include "app/features/standings/screens/standings_boards_view.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/rider_rules.h"
#include "app/core/utils/season_mvp.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/standings/v2/standings_compare_section.h"
#include "app/features/standings/v2/standings_go_up_hero.h"
#include "app/features/standings/v2/standings_table_v2.h"
#include "app/features/standings/widgets/past_seasons_list.h"
#include "app/features/standings/widgets/standings_card_body.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/list/table_row.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>

#include <cmath>
#include <memory>

namespace qor {

namespace {

constexpr int kSideListWidth = 368;

int zoneP(const StandingsV2Data& data) {
  return data.rules && data.rules->upName ? int(std::max<qint64>(0, data.rules->promotionSpots)) : 0;
}
int zoneR(const StandingsV2Data& data) {
  return data.rules && data.rules->downName ? int(std::max<qint64>(0, data.rules->relegationSpots)) : 0;
}

QScrollArea* scrolled(QWidget* content) {
  QScrollArea* scroll = ui::seeThroughScroll(content);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return scroll;
}

// Placeholder rows for a board still loading.
QWidget* boardSkeleton(const QString& label, int rows) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (int i = 0; i < rows; ++i) layout->addWidget(new QorSkeletonRow(i, 28.0, 1, 48.0));
  layout->addStretch();
  auto* block = new QorSkeleton(column, label);
  block->setObjectName(QStringLiteral("standings-skeleton"));
  return block;
}

QWidget* emptyLine(const QString& text, const QString& key) {
  auto* line = standingsText(text, 14, 500, &QorColors::textMuted);
  line->setObjectName(key);
  line->setAlignment(Qt::AlignCenter);
  return line;
}

// A jersey board on the kit's painted table: place, rider, value.
ui::PaintedList* jerseyTable(const QList<JerseyStandingRow>& rows, const QString& key, QObject* owner) {
  auto* model = new ui::ListModel(owner);
  std::vector<ui::ListModel::RowPtr> items;
  for (const JerseyStandingRow& row : rows)
    items.push_back(std::make_unique<ui::TableRow>(
        QStringList{QString::number(row.position), row.displayName, jerseyValueText(row)},
        QStringLiteral("jersey-row-") + row.riderId));
  model->setRows(std::move(items));
  auto* list = new ui::PaintedList;
  list->setObjectName(key);
  list->setFitToRows(true);
  list->setModel(model);
  list->setColumns({{QStringLiteral("POS"), 40, 10, 0, Qt::AlignLeft},
                    {QStringLiteral("RIDER"), 120, 10, 1, Qt::AlignLeft},
                    {QStringLiteral("VALUE"), 72, 10, 0, Qt::AlignRight}});
  return list;
}

// One jersey's board; in a card of its own with the subtitle when `subtitle` is given.
QWidget* jerseyBoard(const QString& title, const QList<JerseyStandingRow>& rows, const QString& emptyText,
                     const QString& key, bool loading, std::optional<std::optional<QString>> subtitle = std::nullopt) {
  using namespace ui;
  auto* host = new QWidget;
  host->setObjectName(key);
  QWidget* body = loading         ? boardSkeleton(QStringLiteral("Loading ") + title, 5)
                  : rows.isEmpty() ? emptyLine(emptyText, key + QStringLiteral("-empty"))
                                   : static_cast<QWidget*>(jerseyTable(rows, key + QStringLiteral("-table"), host));
  if (subtitle) {
    Column{new StandingsCardBody(title, *subtitle, Column{body, Stretch{}}.widget())}.into(host);
  } else {
    Column{gap(8), standingsCapsLabel(title), body, Stretch{}}.into(host);
  }
  return host;
}

// One jersey's leaders on the overview: the first three lines of its board.
QWidget* overviewJersey(const QString& emoji, const QString& title, const QList<JerseyStandingRow>& rows,
                        const QString& key) {
  using namespace ui;
  auto* host = new QWidget;
  host->setObjectName(key);
  std::vector<Item> lines;
  lines.push_back(standingsCapsLabel(emoji + u' ' + title.toUpper()));
  if (rows.isEmpty()) lines.push_back(standingsText(QStringLiteral("\u2014"), 13, 500, &QorColors::textMuted));
  for (int i = 0; i < rows.size(); ++i) {
    const JerseyStandingRow& row = rows[i];
    auto* name = standingsText(QString::number(i + 1) + QStringLiteral(".  ") + formatRiderName(row.displayName), 13,
                               i == 0 ? 700 : 500, i == 0 ? &QorColors::textPrimary : &QorColors::textSecondary);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* value = standingsText(jerseyValueText(row), 12, 800, &QorColors::textPrimary);
    value->setTabular(true);
    lines.push_back(Row{gap(8), grow(name), value});
  }
  lines.push_back(Stretch{});
  Column{gap(6), lines}.into(host);
  return host;
}

QWidget* overviewBody(const StandingsBoardsInput& in) {
  using namespace ui;
  const StandingsLatest& l = in.latest;
  std::vector<Item> blocks;
  if (StandingsGoUpHero::shows(l.teams, in.data)) blocks.push_back(new StandingsGoUpHero(l.teams, in.data));
  if (const auto mvp = seasonRiderOfTheSeason(l.yellow, l.red, l.green); mvp && in.season) {
    const bool running = in.season->status != SeasonStatus::completed && in.season->status != SeasonStatus::archived;
    auto* badge = standingsText((running ? QStringLiteral("SEASON LEADER") : QStringLiteral("RIDER OF THE SEASON")) +
                                    QStringLiteral(" \u00b7 ") + in.season->name + QStringLiteral("  ") +
                                    mvp->displayName + QStringLiteral("  ") + QString::number(mvp->points) +
                                    QStringLiteral(" PTS"),
                                13, 800, &QorColors::textPrimary);
    badge->setObjectName(QStringLiteral("standings-season-leader"));
    blocks.push_back(badge);
  }
  if (in.season) {
    const auto date = [](const QDateTime& d) { return d.date().toString(QStringLiteral("dd/MM/yyyy")); };
    auto* name = standingsText(in.season->name, 18, 800, &QorColors::textPrimary);
    auto* dates = standingsText(date(in.season->startDate) + QStringLiteral(" \u2013 ") + date(in.season->endDate), 12,
                                500, &QorColors::textMuted);
    auto* riders = standingsText(QStringLiteral("RIDERS  ") + QString::number(l.riderCount), 12, 800,
                                 &QorColors::textPrimary);
    auto* teams =
        standingsText(QStringLiteral("TEAMS  ") + QString::number(l.teamCount), 12, 800, &QorColors::textPrimary);
    auto* card = Row{gap(12), grow(Column{gap(2), name, dates}), riders, teams}.widget();
    card->setObjectName(QStringLiteral("standings-season-card"));
    blocks.push_back(card);
  }
  blocks.push_back(standingsCapsLabel(QStringLiteral("JERSEY LEADERS")));
  blocks.push_back(Grid{minColumnWidth(220), maxColumns(3), gap(16),
                        overviewJersey(QStringLiteral("\U0001F7E1"), QStringLiteral("General Classification"),
                                       l.yellow.mid(0, 3), QStringLiteral("standings-overview-gc")),
                        overviewJersey(QStringLiteral("\U0001F7E2"), QStringLiteral("Sprint"), l.green.mid(0, 3),
                                       QStringLiteral("standings-overview-sprint")),
                        overviewJersey(QStringLiteral("\U0001F534"), QStringLiteral("King of Mountains"),
                                       l.red.mid(0, 3), QStringLiteral("standings-overview-kom"))}
                       .widget());
  blocks.push_back(standingsCapsLabel(QStringLiteral("TEAM STANDINGS")));
  if (l.teams.isEmpty()) blocks.push_back(emptyLine(QStringLiteral("No team standings yet."), QStringLiteral("standings-overview-no-teams")));
  const QList<TeamStandingRow> top = l.teams.mid(0, 6);
  for (int i = 0; i < top.size(); ++i) {
    const TeamStandingRow& row = top[i];
    auto* place = standingsText(QString::number(row.position), 14, 900, &QorColors::textPrimary);
    place->setFixedWidth(28);
    auto* name = standingsText(row.teamName, 14, 700, &QorColors::textPrimary);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* points = standingsText(QString::number(row.totalPoints) + QStringLiteral(" pts"), 12, 800,
                                 &QorColors::textPrimary);
    points->setTabular(true);
    auto* line = Row{gap(8), place, grow(name), points}.widget();
    line->setObjectName(QStringLiteral("standings-overview-team-") + row.teamId);
    blocks.push_back(line);
  }
  blocks.push_back(Stretch{});
  return Column{gap(12), blocks}.widget();
}

QWidget* jerseysBody(const StandingsBoardsInput& in) {
  using namespace ui;
  auto* host = new QWidget;
  auto* stack = new QStackedWidget;
  const StandingsLatest& l = in.latest;
  stack->addWidget(jerseyBoard(QStringLiteral("YELLOW JERSEY  \u00b7  GENERAL CLASSIFICATION"), l.yellow,
                               QStringLiteral("No GC standings yet."), QStringLiteral("standings-jersey-gc"), in.loading,
                               in.subtitle));
  stack->addWidget(jerseyBoard(QStringLiteral("GREEN JERSEY  \u00b7  SPRINT"), l.green,
                               QStringLiteral("No sprint standings yet."), QStringLiteral("standings-jersey-points"),
                               in.loading, in.subtitle));
  stack->addWidget(jerseyBoard(QStringLiteral("RED JERSEY  \u00b7  KING OF THE MOUNTAINS"), l.red,
                               QStringLiteral("No KOM standings yet."), QStringLiteral("standings-jersey-kom"),
                               in.loading, in.subtitle));
  auto* all = Grid{minColumnWidth(300), maxColumns(3), gap(8),
                   jerseyBoard(QStringLiteral("GC"), l.yellow, QStringLiteral("No GC standings yet."),
                               QStringLiteral("standings-jersey-all-gc"), in.loading),
                   jerseyBoard(QStringLiteral("POINTS"), l.green, QStringLiteral("No sprint standings yet."),
                               QStringLiteral("standings-jersey-all-points"), in.loading),
                   jerseyBoard(QStringLiteral("KOM"), l.red, QStringLiteral("No KOM standings yet."),
                               QStringLiteral("standings-jersey-all-kom"), in.loading)}
                  .widget();
  stack->addWidget(new StandingsCardBody(QStringLiteral("JERSEY STANDINGS"), in.subtitle, all));
  // The choice row: GC first; the chosen chip is drawn selected.
  auto* choices = new QWidget;
  auto* choiceRow = new QHBoxLayout(choices);
  choiceRow->setContentsMargins(0, 0, 0, 0);
  choiceRow->setSpacing(8);
  const QStringList labels{QStringLiteral("GC"), QStringLiteral("Points"), QStringLiteral("KOM"), QStringLiteral("All")};
  const QStringList keys{QStringLiteral("gc"), QStringLiteral("points"), QStringLiteral("kom"), QStringLiteral("all")};
  QList<QPushButton*> buttons;
  for (int i = 0; i < labels.size(); ++i) {
    auto* button = new QPushButton(labels[i]);
    button->setObjectName(QStringLiteral("standings-jersey-choice-") + keys[i]);
    button->setCheckable(true);
    button->setChecked(i == 0);
    qorSetButtonKind(button, i == 0 ? QorButtonKind::filled : QorButtonKind::outlined);
    buttons << button;
    choiceRow->addWidget(button);
  }
  choiceRow->addStretch();
  for (int i = 0; i < buttons.size(); ++i)
    QObject::connect(buttons[i], &QPushButton::clicked, stack, [stack, buttons, i] {
      stack->setCurrentIndex(i);
      for (int j = 0; j < buttons.size(); ++j) {
        buttons[j]->setChecked(j == i);
        qorSetButtonKind(buttons[j], j == i ? QorButtonKind::filled : QorButtonKind::outlined);
        buttons[j]->update();
      }
    });
  stack->setObjectName(QStringLiteral("standings-jersey-stack"));
  Column{gap(12), choices, stack, Stretch{}}.into(host);
  return host;
}

// The table with the side list beside it in an expanded window (1024 px and
// wider), below it otherwise; it follows the window class as it changes.
class TeamsSplit : public QWidget {
 public:
  TeamsSplit(QWidget* table, QWidget* side) : side_(side) {
    setObjectName(QStringLiteral("standings-teams-split"));
    box_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(16);
    box_->addWidget(table, 1, Qt::AlignTop);
    box_->addWidget(side, 0, Qt::AlignTop);
    followWindowClass(this, [this] { relayout(); });
    relayout();
  }
  bool sideBySide() const { return box_->direction() == QBoxLayout::LeftToRight; }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    relayout();
  }

 private:
  void relayout() {
    const bool wide = windowClass(this) == WindowClass::expanded;
    box_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide) side_->setFixedWidth(kSideListWidth);
    else side_->setMaximumWidth(QWIDGETSIZE_MAX), side_->setMinimumWidth(0);
  }
  QBoxLayout* box_;
  QWidget* side_;
};

}  // namespace

QString jerseyValueText(const JerseyStandingRow& row) {
  if (row.jersey == u"yellow") return formatRaceClock(std::isfinite(row.totalValue) ? qint64(std::clamp(row.totalValue, 0.0, 1e15)) : 0);
  return QString::number(std::isfinite(row.totalValue) ? std::llround(std::clamp(row.totalValue, -1e15, 1e15)) : 0);
}

QWidget* standingsTeamsV2Body(const QList<TeamStandingRow>& rows, const StandingsV2Data& data) {
  using namespace ui;
  auto* host = new QWidget;
  host->setObjectName(QStringLiteral("standings-teams-v2"));
  QWidget* hero = StandingsGoUpHero::shows(rows, data) ? new StandingsGoUpHero(rows, data) : nullptr;
  auto* table = new StandingsTableV2(rows, data);
  QWidget* how = standingsHowSection(data, zoneP(data), zoneR(data));
  QWidget* side = how;
  if (StandingsCompareSection::shows(rows, data)) {
    using namespace ui;
    side = Column{gap(8), new StandingsCompareSection(rows, data), how}.widget();
    side->setObjectName(QStringLiteral("standings-side-list"));
  }
  Column{gap(16), when(hero != nullptr, hero), new TeamsSplit(table, side), Stretch{}}.into(host);
  return host;
}

QWidget* buildStandingsBoards(StandingsBoardsInput in) {
  using namespace ui;
  QWidget* content = nullptr;
  switch (in.tab) {
    case 0:
      content = new StandingsCardBody(QStringLiteral("OVERVIEW"), in.subtitle,
                                      in.loading ? boardSkeleton(QStringLiteral("Loading season summary"), 6)
                                                 : overviewBody(in));
      break;
    case 1:
      content = jerseysBody(in);
      break;
    case 2: {
      QWidget* body = in.loading ? boardSkeleton(QStringLiteral("Loading team standings"), 6)
                      : in.latest.teams.isEmpty()
                          ? emptyLine(QStringLiteral("No team standings yet."), QStringLiteral("standings-teams-empty"))
                          : standingsTeamsV2Body(in.latest.teams, in.data);
      content = new StandingsCardBody(QStringLiteral("TEAM STANDINGS"), in.subtitle, body);
      break;
    }
    default:
      content = new StandingsCardBody(QStringLiteral("HISTORY"), in.subtitle, new PastSeasonsList);
      break;
  }
  auto* scroll = scrolled(content);
  scroll->setObjectName(QStringLiteral("standings-tab-scroll"));
  return scroll;
}

}  // namespace qor
