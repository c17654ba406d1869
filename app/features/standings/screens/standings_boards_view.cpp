/*
 * Builds the scrollable content of one standings tab from a StandingsBoardsInput.
 * buildStandingsBoards() prepares the input, picks the body for the tab and puts it into a scroll
 * area. The widgets are made afresh on each build, so what has to outlast them, such as the chosen
 * jersey, the show-all switch and the scroll place, lives in the shared StandingsViewState: signal
 * handlers write it and the next build reads it.
 */
#include "app/features/standings/screens/standings_boards_view.h"

#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/league_time.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "app/core/standings/season_mvp.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/standings/views/jersey_leaderboard.h"
#include "app/features/standings/views/jersey_standings_table.h"
#include "app/features/standings/views/past_seasons_list.h"
#include "app/core/season_blocks/views/season_mvp_badge.h"
#include "app/features/standings/views/standings_card_body.h"
#include "app/features/standings/views/standings_compare_section.h"
#include "app/features/standings/views/standings_go_up_hero.h"
#include "app/features/standings/views/standings_jerseys_tab.h"
#include "app/features/standings/views/standings_table_v2.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <array>
#include <cmath>
#include <memory>

namespace qor {

namespace {

constexpr int kSideListWidth = 368;

// The zone is 0 without rules or without `upName`, whatever promotionSpots says, and a negative
// count is read as 0.
int zoneP(const StandingsV2Data& data) {
  return data.rules && data.rules->upName ? int(std::max<qint64>(0, data.rules->promotionSpots)) : 0;
}
// The same rule at the lower end, resting on `downName` and relegationSpots.
int zoneR(const StandingsV2Data& data) {
  return data.rules && data.rules->downName ? int(std::max<qint64>(0, data.rules->relegationSpots)) : 0;
}

// Placeholder rows for a board still loading.
QWidget* boardSkeleton(const QString& label, int rows) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (int i = 0; i < rows; ++i) layout->addWidget(new QorSkeletonRow(i, 28.0, 1, 48.0));
  // Takes the spare height, so the rows stay together at the top.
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

const QColor kGold = QColor::fromRgba(0xFFFFD700);
const QColor kSilver = QColor::fromRgba(0xFFB0C4DE);
const QColor kBronze = QColor::fromRgba(0xFFCD7F32);

// `index` counts from 0, and everything from 2 on is bronze. Callers keep to the first three:
// overviewJersey() is given at most three rows, and overviewTeamList() asks only for i < 3.
QColor medalColor(int index) {
  return index == 0 ? kGold : index == 1 ? kSilver : kBronze;
}

// setAlphaF() takes 0 to 1, so alphas computed from a row index are held to that range.
QColor alpha(QColor c, double a) {
  c.setAlphaF(std::clamp(a, 0.0, 1.0));
  return c;
}

// A round disc in a medal colour with the place in black.
class MedalDisc : public QWidget {
 public:
  MedalDisc(int place, QColor color) : place_(place), color_(color) { setFixedSize(20, 20); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(QRectF(rect()));
    p.setPen(Qt::black);
    p.setFont(QorType::font(11, 900));
    p.drawText(rect(), Qt::AlignCenter, QString::number(place_));
  }

 private:
  int place_;
  QColor color_;
};

// A thin bar of a fraction of the width, growing from 0 when it is shown.
class GrowingBar : public QWidget {
 public:
  // The widget's height must be whole pixels, so 1.5 is rounded up to 2, while height_ keeps the
  // exact value for painting. Each step of grow_ calls update(), and paintEvent() reads the
  // progress from there.
  GrowingBar(double fraction, QColor color, double height, std::chrono::milliseconds duration)
      : fraction_(std::clamp(fraction, 0.0, 1.0)), color_(color), grow_(this, [this] { update(); }) {
    setObjectName(QStringLiteral("standings-overview-bar"));
    setProperty("fraction", fraction_);
    setFixedHeight(int(std::ceil(height)));
    height_ = height;
    // When animation is not wanted, grow_ never starts and the first paint already shows the full
    // bar.
    if (qorAnimate(this)) grow_.start(duration, CubicBezier{0.33, 1.0, 0.68, 1.0});
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Not running means either never started or finished, and both stand for the full length.
    const double t = grow_.isRunning() ? grow_.progress() : 1.0;
    const double w = fraction_ * t * width();
    if (w <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient ends at the bar's current end and not at the widget's edge, so the fade travels
    // with the tip as the bar grows.
    QLinearGradient fill(0, 0, w, 0);
    fill.setColorAt(0, color_);
    fill.setColorAt(1, alpha(color_, 0.3));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, w, height_), height_ / 2, height_ / 2);
  }

 private:
  double fraction_;
  QColor color_;
  double height_ = 2;
  Animation grow_;
};

// A card with a gradient fill and a border, painted behind its children.
class TintedCard : public QWidget {
 public:
  TintedCard(QColor from, QColor to, QColor border, qreal radius = 12)
      : from_(from), to_(to), border_(border), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel puts the centre of the 1 px border on pixel centres; on the bare
    // rect half of the line would fall outside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, from_);
    fill.setColorAt(1, to_);
    p.setPen(QPen(border_, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius_, radius_);
  }

 private:
  QColor from_, to_, border_;
  qreal radius_;
};

PersonRef personOfRow(const JerseyStandingRow& row) {
  PersonRef person;
  person.riderId = row.riderId;
  person.name = row.displayName;
  person.avatarUrl = row.avatarUrl.value_or(QString());
  return person;
}

// One jersey's leaders on the overview: medal discs, avatars, names, values
// and a bar against the leader per line; a single "—" line without riders.
QWidget* overviewJersey(QColor color, const QString& emoji, const QString& title, const QList<JerseyStandingRow>& rows,
                        const QString& key) {
  using namespace ui;
  auto* emojiText = standingsText(emoji, rows.isEmpty() ? 18 : 14, 400, &QorColors::textPrimary);
  auto* titleText = new QorTextLine(title.toUpper());
  QFont titleFont = QorType::font(12, 800);
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  titleText->setTextFont(titleFont);
  titleText->setColor(QorColors::legible(color));
  // With an ignored width the title gives way in a narrow column instead of forcing the whole card
  // wider.
  titleText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (rows.isEmpty()) {
    auto* card = new TintedCard(alpha(QorColors::surface(), 0.3), alpha(QorColors::surface(), 0.3), alpha(color, 0.25));
    card->setObjectName(key);
    auto* dash = standingsText(QStringLiteral("\u2014"), 13, 500, &QorColors::textMuted);
    Row{padding(12, 10, 12, 10), gap(8), emojiText, grow(titleText), dash}.into(card);
    return card;
  }
  auto* card = new TintedCard(alpha(color, 0.08), alpha(QorColors::surface(), 0.3), alpha(color, 0.3));
  card->setObjectName(key);
  // The rows must come best first, since the values and bars below are measured against this one.
  // The early return above guarantees that it exists.
  const JerseyStandingRow& leader = rows.first();
  auto* divider = new QWidget;
  divider->setFixedHeight(1);
  // A plain QWidget does not fill its own background by default, so without this the divider would
  // take up its pixel and stay invisible.
  divider->setAutoFillBackground(true);
  QPalette pal = divider->palette();
  pal.setColor(QPalette::Window, QorColors::borderSubtle());
  divider->setPalette(pal);
  std::vector<Item> lines{Row{gap(8), emojiText, grow(titleText)}, divider};
  for (int i = 0; i < rows.size(); ++i) {
    const JerseyStandingRow& row = rows[i];
    const bool first = i == 0;
    auto* name = standingsText(formatRiderName(row.displayName), first ? 13 : 12, first ? 700 : 500,
                               first ? &QorColors::textPrimary : &QorColors::textSecondary);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* value = new JerseyStandingValue(row, leader, 12, 800, color);
    auto* avatar = new AvatarCircle(row.avatarUrl.value_or(QString()), row.displayName, row.riderId, 26);
    auto* line = Row{gap(8), new MedalDisc(i + 1, medalColor(i)), avatar, grow(name), value}.widget();
    // The tap target wraps only the line of text; the bar is added below it and stays outside.
    auto* tap = new PersonTap(personOfRow(row), line, true);
    tap->setObjectName(key + QStringLiteral("-rider-") + row.riderId);
    // The bars take 700, 900 and 1100 ms, so they finish one after the other from the top.
    lines.push_back(Column{gap(4), tap,
                           new GrowingBar(jerseyBarFraction(row, leader), color, 1.5,
                                          std::chrono::milliseconds(700 + 200 * i))}
                        .widget());
  }
  Column{padding(12, 10, 12, 8), gap(10), lines}.into(card);
  return card;
}

// The first six teams with their board position, badge, name, points and a
// bar against the leader's points.
QWidget* overviewTeamList(const QList<TeamStandingRow>& rows) {
  using namespace ui;
  // The lead below is taken from the first row, so an empty list has to leave here.
  if (rows.isEmpty())
    return emptyLine(QStringLiteral("No team standings yet."), QStringLiteral("standings-overview-no-teams"));
  const qint64 lead = rows.first().totalPoints;
  std::vector<Item> items;
  for (int i = 0; i < rows.size(); ++i) {
    const TeamStandingRow& row = rows[i];
    // A lead below 1 gives empty bars and avoids dividing by zero. With a lead of 120, a team on
    // 90 gets 0.75; a negative total is held at 0.
    const double fraction = lead >= 1 ? std::clamp(double(row.totalPoints) / double(lead), 0.0, 1.0) : 0.0;
    auto* place = new QorTextLine(QString::number(row.position));
    place->setTextFont(QorType::font(14, 900));
    // The medal colours go by the row's index in the list, while the number shown is the position
    // stored in the row.
    if (i < 3) place->setColor(medalColor(i));
    else place->setColor(std::function<QColor()>(&QorColors::textMuted));
    place->setFixedWidth(28);
    auto* badge = new TeamBadge(row.teamId, TeamBadgeSize::s, row.teamName);
    auto* name = standingsText(row.teamName, 14, 700, &QorColors::textPrimary);
    // The name is the part that gives way, so the place, badge and points stay readable in a
    // narrow card.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* points = standingsText(QString::number(row.totalPoints) + QStringLiteral(" pts"), 12, 800,
                                 &QorColors::textPrimary);
    points->setTabular(true);
    // The fill fades by 0.04 a row, from 0.4 on the first to 0.2 on the sixth.
    auto* card = new TintedCard(alpha(QorColors::surface(), 0.4 - 0.04 * i), alpha(QorColors::surface(), 0.4 - 0.04 * i),
                                i == 0 ? alpha(kGold, 0.4) : QorColors::borderSubtle(), 10);
    card->setObjectName(QStringLiteral("standings-overview-team-") + row.teamId);
    card->setProperty("barFraction", fraction);
    Column{padding(12, 8, 12, 8), gap(6), Row{gap(8), place, badge, grow(name), points},
           new GrowingBar(fraction, QorColors::primary(), 2, std::chrono::milliseconds(700 + 60 * i))}
        .into(card);
    items.push_back(card);
  }
  return Column{gap(6), items}.widget();
}

// Collects the blocks from top to bottom in a vector, because the first three depend on the data:
// the hero decides by its own shows(), and the rider's badge and the season card need a season.
// The jersey leaders and the team list are added in any case and have their own empty forms.
QWidget* overviewBody(const StandingsBoardsInput& in) {
  using namespace ui;
  const StandingsLatest& l = in.latest;
  std::vector<Item> blocks;
  if (StandingsGoUpHero::shows(l.teams, in.data)) blocks.push_back(new StandingsGoUpHero(l.teams, in.data));
  if (const auto mvp = seasonRiderOfTheSeason(l.yellow, l.red, l.green); mvp && in.season) {
    // Any status other than completed or archived counts as running, including that of a season
    // yet to start.
    const bool running = in.season->status != SeasonStatus::completed && in.season->status != SeasonStatus::archived;
    blocks.push_back(new SeasonMvpBadge(*mvp, in.season->name, running));
  }
  if (in.season) {
    // Day/month/year of the date as stored, without a turn into local time.
    const auto date = [](const QDateTime& d) {
      // Day and month are padded to two digits, so day 5 of month 3 begins "05/03/".
      const QDate day = d.date();
      return QStringLiteral("%1/%2/%3")
          .arg(day.day(), 2, 10, QLatin1Char('0'))
          .arg(day.month(), 2, 10, QLatin1Char('0'))
          .arg(day.year());
    };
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
  // mid(0, 3) copies up to three rows and simply returns fewer when the board is shorter, so an
  // empty board reaches overviewJersey() as an empty list and gets its dash.
  blocks.push_back(Column{gap(10), standingsCapsLabel(QStringLiteral("JERSEY LEADERS")),
                          Grid{minColumnWidth(260), maxColumns(3), gap(10),
                               overviewJersey(QorColors::jerseyYellow(), QStringLiteral("\U0001F7E1"),
                                              QStringLiteral("General Classification"), l.yellow.mid(0, 3),
                                              QStringLiteral("standings-overview-gc")),
                               overviewJersey(QorColors::jerseyGreen(), QStringLiteral("\U0001F7E2"),
                                              QStringLiteral("Sprint"), l.green.mid(0, 3),
                                              QStringLiteral("standings-overview-sprint")),
                               overviewJersey(QorColors::jerseyPolkaDot(), QStringLiteral("\U0001F534"),
                                              QStringLiteral("King of Mountains"), l.red.mid(0, 3),
                                              QStringLiteral("standings-overview-kom"))}}
                       .widget());
  blocks.push_back(Column{gap(10), standingsCapsLabel(QStringLiteral("TEAM STANDINGS")),
                          overviewTeamList(l.teams.mid(0, 6))}
                       .widget());
  // Absorbs the height left over, so that short content stays at the top instead of being spread
  // out.
  blocks.push_back(Stretch{});
  return Column{gap(16), blocks}.widget();
}

// `rows` is borrowed: it points into the StandingsLatest held by the builder lambda in
// jerseysBody(), so a board must not be kept beyond that call.
struct JerseyBoard {
  StandingsJersey jersey;
  QString title;
  QString tableTitle;
  QString emptyText;
  const QList<JerseyStandingRow>* rows;
};

QWidget* jerseysBody(const StandingsBoardsInput& in) {
  using namespace ui;
  // The builder lambda can run after this function has returned and `in` is gone, so it captures
  // copies of what it needs. The view state is shared instead, so that choices reach the next
  // build.
  const std::shared_ptr<StandingsViewState> view = in.view;
  const StandingsLatest latest = in.latest;
  // During a load with no season yet the subtitle is held back.
  const std::optional<QString> subtitle = in.loading && !in.season ? std::nullopt : in.subtitle;
  const bool loading = in.loading;
  auto* tab = new StandingsJerseysTab(view->jersey, [view, latest, subtitle, loading](StandingsJersey choice) -> QWidget* {
    // The order matters: a single choice is used as an index into this array below, so gc, points
    // and kom must sit at their enum values. `all` has no board of its own and is handled before
    // that lookup.
    const std::array<JerseyBoard, 3> boards{
        JerseyBoard{StandingsJersey::gc, QStringLiteral("Yellow jersey  \u00b7  General classification"),
                    QStringLiteral("GC"), QStringLiteral("No GC standings yet."), &latest.yellow},
        JerseyBoard{StandingsJersey::points, QStringLiteral("Green jersey  \u00b7  Sprint"), QStringLiteral("POINTS"),
                    QStringLiteral("No sprint standings yet."), &latest.green},
        JerseyBoard{StandingsJersey::kom, QStringLiteral("Red jersey  \u00b7  King of the mountains"),
                    QStringLiteral("KOM"), QStringLiteral("No KOM standings yet."), &latest.red}};
    if (choice == StandingsJersey::all) {
      std::vector<Item> tables;
      for (const JerseyBoard& b : boards)
        tables.push_back(new JerseyStandingsTable(standingsJerseyColor(b.jersey), b.tableTitle, *b.rows, loading));
      auto* grid = Grid{minColumnWidth(300), maxColumns(3), gap(8), tables}.widget();
      auto* card = new StandingsCardBody(QStringLiteral("JERSEY STANDINGS"), subtitle, grid);
      card->setObjectName(QStringLiteral("standings-jersey-all"));
      return card;
    }
    const JerseyBoard& b = boards[size_t(choice)];
    // Each jersey remembers its own season switch under its enum value; one that was never touched
    // starts with the season shown.
    auto* body = new LeaderboardBody(b.title, subtitle, standingsJerseyColor(b.jersey), *b.rows, loading, b.emptyText,
                                     view->showSeason.value(int(choice), true));
    body->setObjectName(QStringLiteral("standings-jersey-") + standingsJerseyKey(choice));
    // The body is the connection's context, so the handler goes away with it, and the captured
    // shared_ptr keeps the state alive until then.
    QObject::connect(body, &LeaderboardBody::showSeasonChanged, body,
                     [view, choice](bool season) { view->showSeason.insert(int(choice), season); });
    return body;
  });
  // Only the state is written here; a later rebuild passes it back to the tab as its starting
  // jersey.
  QObject::connect(tab, &StandingsJerseysTab::jerseyChanged, tab, [view](StandingsJersey j) { view->jersey = j; });
  return tab;
}

// The table with the side list beside it in an expanded window (1024 px and
// wider), below it otherwise; it follows the window class as it changes.
class TeamsSplit : public QWidget {
 public:
  // The table has stretch 1 and the side list 0, so beside each other the table takes the width
  // left over. Both are aligned to the top, so the shorter one is not stretched to the height of
  // the other.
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
    // During construction the widget has no parent yet, so the window class is asked again once it
    // is shown in its real window.
    relayout();
  }

 private:
  void relayout() {
    const bool wide = windowClass(this) == WindowClass::expanded;
    box_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // setFixedWidth() sets the minimum and the maximum alike, so going back to the stacked layout
    // has to undo both; otherwise the list would stay 368 px wide under the table.
    if (wide) side_->setFixedWidth(kSideListWidth);
    else side_->setMaximumWidth(QWIDGETSIZE_MAX), side_->setMinimumWidth(0);
  }
  QBoxLayout* box_;
  QWidget* side_;
};

}  // namespace

// `view` may be null. The table is then built without remembered state, and its show-all switch is
// not recorded.
QWidget* standingsTeamsV2Body(const QList<TeamStandingRow>& rows, const StandingsV2Data& data,
                              std::shared_ptr<StandingsViewState> view) {
  using namespace ui;
  auto* host = new QWidget;
  host->setObjectName(QStringLiteral("standings-teams-v2"));
  QWidget* hero = StandingsGoUpHero::shows(rows, data) ? new StandingsGoUpHero(rows, data) : nullptr;
  auto* table = view ? new StandingsTableV2(rows, data, view->teamsMotion, view->showAllTeams)
                     : new StandingsTableV2(rows, data);
  if (view) {
    // Captures the shared state by value, so it is still there when the switch is used long after
    // this function has returned.
    QObject::connect(table, &StandingsTableV2::showAllChanged, table, [view](bool all) { view->showAllTeams = all; });
  }
  QWidget* how = standingsHowSection(data, zoneP(data), zoneR(data));
  // The explanation is part of the side list in either case: alone, or below the comparison when
  // that has something to show. It is made once and gets its parent from whichever layout takes it
  // in.
  QWidget* side = how;
  if (StandingsCompareSection::shows(rows, data)) {
    using namespace ui;
    side = Column{gap(8), new StandingsCompareSection(rows, data), how}.widget();
    side->setObjectName(QStringLiteral("standings-side-list"));
  }
  // The hero pointer is null when there is nothing to show, and when() then leaves out the item.
  // The stretch keeps the table at the top of a tall area.
  Column{gap(16), when(hero != nullptr, hero), new TeamsSplit(table, side), Stretch{}}.into(host);
  return host;
}

QWidget* buildStandingsBoards(StandingsBoardsInput in) {
  using namespace ui;
  // From here on the view is never null, so the code below uses it without asking. A state made
  // here is unknown to the caller, so it lasts only as long as the widgets of this build.
  if (!in.view) in.view = std::make_shared<StandingsViewState>();
  // Done before the switch because both the overview and the jerseys tab read these lists. Each
  // list is moved out and assigned back, which is possible because `in` is this function's own
  // copy.
  in.latest.yellow = jerseyBoardRows(std::move(in.latest.yellow), QStringLiteral("yellow"));
  in.latest.green = jerseyBoardRows(std::move(in.latest.green), QStringLiteral("green"));
  in.latest.red = jerseyBoardRows(std::move(in.latest.red), QStringLiteral("red"));
  QWidget* content = nullptr;
  switch (in.tab) {
    case 0:
      content = new StandingsCardBody(QStringLiteral("OVERVIEW"), in.subtitle,
                                      in.loading ? boardSkeleton(QStringLiteral("Loading season summary"), 6)
                                                 : overviewBody(in));
      break;
    case 1:
      // No skeleton is chosen here: jerseysBody() passes the loading flag on to its tables and
      // leaderboards.
      content = jerseysBody(in);
      break;
    case 2: {
      // Loading is asked first, so a board that has not arrived yet does not claim that there are
      // no standings.
      QWidget* body = in.loading ? boardSkeleton(QStringLiteral("Loading team standings"), 6)
                      : in.latest.teams.isEmpty()
                          ? emptyLine(QStringLiteral("No team standings yet."), QStringLiteral("standings-teams-empty"))
                          : standingsTeamsV2Body(in.latest.teams, in.data, in.view);
      content = new StandingsCardBody(QStringLiteral("TEAM STANDINGS"), in.subtitle, body);
      break;
    }
    // Any tab number other than 0, 1 and 2 ends up here. The list works on the view's pastSeasons
    // and does not depend on in.loading.
    default:
      content = new StandingsCardBody(QStringLiteral("HISTORY"), in.subtitle, new PastSeasonsList(in.view->pastSeasons));
      break;
  }
  auto* scroll = new QorKeptScrollArea;
  scroll->setObjectName(QStringLiteral("standings-tab-scroll"));
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->replaceContent(content);
  // The scroll handler below outlives `in`, so it captures these copies.
  const std::shared_ptr<StandingsViewState> view = in.view;
  const int tab = in.tab;
  // Only one place is remembered, together with its tab, so switching to another tab starts at the
  // top. The place is restored before the handler is connected, so this call cannot write to the
  // state it has just read.
  if (view->scrollPlace.tab == tab && view->scrollPlace.y > 0) scroll->holdAt(view->scrollPlace.y);
  // Only the area on screen speaks for the tab: the one a rebuild replaces
  // is hidden first, and its range collapsing must not move the place.
  QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scroll, [scroll, view, tab](int y) {
    // While a held position is still pending, the bar passes through values the user did not
    // choose; storing one of them would overwrite the place that is being restored.
    if (scroll->isVisible() && !scroll->pendingPosition()) view->scrollPlace = {tab, y};
  });
  return scroll;
}

}  // namespace qor
