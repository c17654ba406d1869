/*
 * Builds a tabbed card of season stories, jersey leaders and, once a stage is given, the places
 * below that stage's podium. The constructor derives the story list from the inputs, has
 * stories(), jerseys() and rest() each make one panel, and passes the panels to the card. Each
 * panel method makes its own empty text, so a tab is never blank while data is missing. The inputs
 * are kept in a member that the panel methods read, so they must be stored before the first panel
 * is built. Nothing refreshes a panel later; changed data needs a new widget.
 */
#include "app/features/home/views/league_stories_card.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/feedback/broadcast/classification_row.h"
#include "app/core/photoreal/jersey_art.h"
#include "app/core/photoreal/leader_jersey_look.h"
#include "app/core/team_identity/crest/crest_spec.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/routing/stage_navigation.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/core/widgets/motion/qor_pop_in.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/league_team_look.h"
#include "app/features/home/views/rl_status_line.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr char16_t kNewspaperIcon = 0xeb81;

QString stageText(const Stage& stage) {
  return QStringLiteral("Stage ") + QString::number(stage.stageNumber);
}

QLabel* secondaryLine(const QString& text, QWidget* parent) {
  return homeLabel(text, QorType::bodyStyle(QorColors::textSecondary()), parent);
}

// The leader jersey as the stories show it: the trophy jersey's identity
// with a plain designed monogram crest in place of its own.
TeamIdentity storiesJerseyIdentity(LeaderJerseyColour jersey) {
  // Static, so the JSON is parsed on the first call only and the result is shared by the jerseys.
  // The fields name colour roles such as primary and accent, not fixed colours, which lets one
  // crest serve them all.
  static const CrestSpec crest = CrestSpec::fromJson(QJsonObject{
      {QStringLiteral("mode"), QStringLiteral("designed")},
      {QStringLiteral("shape"), QStringLiteral("circle")},
      {QStringLiteral("field"), QStringLiteral("primary")},
      {QStringLiteral("field_split"), QStringLiteral("none")},
      {QStringLiteral("field_second"), QStringLiteral("secondary")},
      {QStringLiteral("emblem"), QStringLiteral("monogram")},
      {QStringLiteral("emblem_color"), QStringLiteral("accent")},
      {QStringLiteral("monogram_style"), QStringLiteral("block")},
      {QStringLiteral("border"), QStringLiteral("accent")},
      {QStringLiteral("border_width"), 1},
      {QStringLiteral("emblem2"), QStringLiteral("none")},
      {QStringLiteral("emblem2_color"), QStringLiteral("accent")},
      {QStringLiteral("arrangement"), QStringLiteral("single")},
  });
  // Only the crest is replaced; the rest of the leader jersey's identity is carried over, and the
  // original is left as it was.
  return leaderJerseyIdentity(jersey).copyWith({.crest = crest});
}

// The leader's jersey on its hanger, drawn by the app's jersey art (photoreal
// where that is on), in a box of the given size.
QWidget* jerseyOnHanger(LeaderJerseyColour jersey, QSize box, QWidget* parent) {
  // The holder has a fixed size and no layout, so setting the art's geometry once is enough. A
  // layout around it can move the holder but not stretch the jersey.
  auto* holder = new QWidget(parent);
  holder->setFixedSize(box);
  holder->setAccessibleName(QString());  // decoration: the label below says what it is
  QWidget* art = JerseyArt::instance().hanger(storiesJerseyIdentity(jersey), false, jersey == LeaderJerseyColour::yellow,
                                              std::nullopt, holder);
  art->setAccessibleName(QString());
  art->setGeometry(holder->rect());
  return holder;
}

}  // namespace

LeagueStoriesTabbed::LeagueStoriesTabbed(LeagueStoriesInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("league-home-stories"));
  const QList<LeagueStory> list = leagueStories(inputs_.teamId, inputs_.stage, inputs_.standings, inputs_.results);
  std::vector<QorCardTab> tabs;
  tabs.push_back({QStringLiteral("Stories"), stories(list), QStringLiteral("league-stories-tab")});
  tabs.push_back({QStringLiteral("Jerseys"), jerseys(), QStringLiteral("league-jerseys-tab")});
  // This tab must stay last: it is the optional one, and the remembered tab is a plain index, so
  // Stories and Jerseys keep 0 and 1 with or without a stage.
  if (inputs_.stage) tabs.push_back({stageText(*inputs_.stage), rest(*inputs_.stage), QStringLiteral("league-rest-tab")});
  QorTabbedCard::Options o;
  o.title = QStringLiteral("Leaders & stories");
  o.icon = kNewspaperIcon;
  if (inputs_.stage) o.status = QStringLiteral("after ") + stageText(*inputs_.stage);
  o.height = inputs_.height;
  // If the third tab was open and the stage is now absent, index 2 is clamped to 1 and Jerseys
  // opens, instead of an index past the end.
  o.initialIndex = std::clamp(inputs_.initialTab, 0, int(tabs.size()) - 1);
  card_ = new QorTabbedCard(std::move(o), std::move(tabs), this);
  card_->setObjectName(QStringLiteral("league-stories-card"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(card_);
}

QWidget* LeagueStoriesTabbed::stories(const QList<LeagueStory>& list) {
  using namespace ui;
  auto* body = new QWidget;
  if (list.isEmpty()) {
    // The loading flag matters only while the list is empty; stories already at hand stay visible
    // during a reload.
    auto* text = secondaryLine(inputs_.loading ? QStringLiteral("Loading the stories…")
                                               : QStringLiteral("The stories of the season start with its first stage."),
                               body);
    text->setObjectName(QStringLiteral("league-stories-empty"));
    Column{text}.into(body);
    return body;
  }
  body->setObjectName(QStringLiteral("league-stories"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const LeagueStory& story : list) {
    auto* row = new QWidget(body);
    row->setObjectName(QStringLiteral("league-story"));
    auto* label = homeLabel(story.label.toUpper(), QorType::bodyStyle(QorColors::textMuted(), 700), row, false);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Each story row has a layout of its own, so nothing lines the rows up with each other. The
    // fixed label width makes the texts start at the same x.
    label->setFixedWidth(88);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* text = homeLabel(story.text, QorType::bodyStyle(QorColors::textPrimary(), 600), row);
    text->setObjectName(QStringLiteral("league-story-text"));
    Row{padding(0, QorSpace::s4, 0, QorSpace::s4), label, grow(text, 1)}.into(row);
    column->addWidget(row);
  }
  // Takes up the spare height when the card is taller than its stories, keeping the rows together
  // at the top.
  column->addStretch();
  return body;
}

QWidget* LeagueStoriesTabbed::jerseys() {
  using namespace ui;
  auto* body = new QWidget;
  // Gathers what one column needs, so the boards are read once here and the drawing loop below
  // treats the jerseys alike.
  struct Leader {
    QString jersey;
    LeaderJerseyColour colour;
    QString label;
    QColor color;
    JerseyStandingRow row;
  };
  QList<Leader> leaders;
  // Each board's first row, read as a row of its own contest: the yellow
  // one's value is a race time, the others' points.
  const auto leaderOf = [](const QList<JerseyStandingRow>& board, const QString& jersey) {
    // first() needs a row to be there, so callers must test the board for empty before calling.
    // Cutting the board to one row beforehand avoids converting the whole list for its leader.
    return jerseyBoardRows(board.mid(0, 1), jersey).first();
  };
  // Each board is tested separately, so a season with a yellow and a red leader but no green one
  // shows two columns. Without standings the list stays empty and the text below is shown.
  if (inputs_.standings) {
    if (!inputs_.standings->yellow.isEmpty())
      leaders.append({QStringLiteral("yellow"), LeaderJerseyColour::yellow, QStringLiteral("LEADER"), QorColors::jerseyYellow(),
                      leaderOf(inputs_.standings->yellow, QStringLiteral("yellow"))});
    if (!inputs_.standings->green.isEmpty())
      leaders.append({QStringLiteral("green"), LeaderJerseyColour::green, QStringLiteral("POINTS"), QorColors::jerseyGreen(),
                      leaderOf(inputs_.standings->green, QStringLiteral("green"))});
    if (!inputs_.standings->red.isEmpty())
      leaders.append({QStringLiteral("red"), LeaderJerseyColour::red, QStringLiteral("MOUNTAINS"), QorColors::jerseyPolkaDot(),
                      leaderOf(inputs_.standings->red, QStringLiteral("red"))});
  }
  if (leaders.isEmpty()) {
    auto* text = secondaryLine(QStringLiteral("The jersey leaders show here after the first stage."), body);
    text->setObjectName(QStringLiteral("league-jerseys-empty"));
    Column{text}.into(body);
    return body;
  }
  body->setObjectName(QStringLiteral("league-jerseys"));
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(QorSpace::s8);
  // Both sizes keep the same 4:5 shape, 112 / 140 = 84 / 105 = 0.8, so the jersey has the same
  // proportions in either layout.
  const QSize box = inputs_.wide ? QSize(112, 140) : QSize(84, 105);
  for (int j = 0; j < leaders.size(); ++j) {
    const Leader& leader = leaders[j];
    // Made without a parent, since it is handed to the QorPopIn wrapper at the end of the loop,
    // and the wrapper is what the row layout holds.
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("league-jersey-") + leader.jersey);
    QWidget* hanger = jerseyOnHanger(leader.colour, box, column);
    // The jersey colour goes through legible() because it is used here as text, not as a fill.
    auto* label = homeLabel(leader.label, QorType::bodyStyle(QorColors::legible(leader.color), 800), column, false);
    label->setAlignment(Qt::AlignHCenter);
    auto* name = homeLabel(leader.row.displayName, QorType::bodyStyle(QorColors::textPrimary(), 800), column, false);
    name->setAlignment(Qt::AlignHCenter);
    name->setObjectName(QStringLiteral("league-jersey-name"));
    // The leader's own value cell: the board's leader is this row.
    auto* figure = new JerseyStandingValue(leader.row, leader.row, QorType::bodyStyle().font.pixelSize(), 400,
                                           QorColors::textSecondary(), column);
    Column{align(hanger, Qt::AlignHCenter), Space{QorSpace::s4}, label, name, align(figure, Qt::AlignHCenter)}.into(column);
    // j counts the leaders present, not the three contests: with no green leader, red is passed 1
    // and leaves no gap in the sequence. The equal stretch of 1 shares the row's width evenly, and
    // top alignment keeps the jerseys level.
    row->addWidget(new QorPopIn(j, 150ms, column), 1, Qt::AlignTop);
  }
  return body;
}

QWidget* LeagueStoriesTabbed::rest(const Stage& stage) {
  using namespace ui;
  auto* body = new QWidget;
  // Missing results and results without rows past the podium both give an empty list, so one
  // branch below covers the two.
  const QList<StageResult> rows = inputs_.results ? leagueRestRows(*inputs_.results) : QList<StageResult>();
  QPointer<QWidget> guard(body);
  auto* link = new RlLink(
      QStringLiteral("Full results"),
      [guard, id = stage.id] {
        // The click may come after the panel has been replaced, hence the guarded pointer. The
        // stage id is captured by value, because the stage reference is valid only during this
        // call and the navigation runs detached.
        if (guard) startDetached(navigateToStage(guard, id, QStringLiteral("results")));
      },
      std::nullopt, body);
  link->setObjectName(QStringLiteral("league-full-results"));
  // The link is made before this test because both branches lay it out: the full results can be
  // opened even when no rows are shown.
  if (rows.isEmpty()) {
    auto* text = secondaryLine(QStringLiteral("Places 4 to 6 show here once the results are in."), body);
    text->setObjectName(QStringLiteral("league-rest-empty"));
    Column{gap(QorSpace::s8), text, align(link, Qt::AlignLeft)}.into(body);
    return body;
  }
  auto* box = new QWidget(body);
  box->setObjectName(QStringLiteral("league-rest"));
  // A plain child QWidget does not paint its own background, so without this flag the Window
  // colour set below would have no effect. The list needs that ground, as its rows use the
  // broadcast colours.
  box->setAutoFillBackground(true);
  QPalette ground = box->palette();
  ground.setColor(QPalette::Window, broadcast::onPodium());
  box->setPalette(ground);
  auto* list = new QVBoxLayout(box);
  list->setContentsMargins(4, 4, 4, 4);
  list->setSpacing(2);
  for (const StageResult& r : rows) {
    ClassificationRow::Fields f;
    // A row without a division position shows "0" as its place.
    f.place = QString::number(r.divisionPosition.value_or(0));
    f.name = r.riderName;
    f.teamName = r.teamName;
    // Points are optional: 12 gives "12 pts", while a missing value leaves the extra field unset
    // and does not claim "0 pts".
    if (r.stagePoints) f.extra = QString::number(*r.stagePoints) + QStringLiteral(" pts");
    // The gap is worked out against the full results, not the few rows listed here. The
    // dereference relies on rows being non-empty, which happens only when results is set.
    f.timeText = leagueRestGap(r, *inputs_.results);
    // The colour is looked up by team id, with the name passed along or an empty string when
    // absent. A rider without a team gets the neutral secondary text colour.
    f.teamColor = r.teamId ? leagueTeamColor(*r.teamId, r.teamName.value_or(QString())) : broadcast::secondaryText();
    // Without a known user no row is highlighted; testing userId first also guards the
    // dereference.
    f.highlight = inputs_.userId && r.riderId == *inputs_.userId;
    f.compact = true;
    auto* line = new ClassificationRow(std::move(f), box);
    line->setObjectName(QStringLiteral("league-rest-row"));
    list->addWidget(line);
  }
  Column{gap(QorSpace::s8), box, align(link, Qt::AlignLeft)}.into(body);
  return body;
}

}  // namespace qor
