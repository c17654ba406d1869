/*
 * Tells the user how their team stands in the race for promotion, and offers a button to the
 * calculator. The constructor reduces rows and data to plain numbers, and static functions turn
 * those into the headline, the detail sentence and the button's question. The needed score and the
 * rival are looked up when the team is below the promotion zone with stages left. The button gets
 * a copy of the facts at construction, and resizeEvent() places it beside or below the text. A
 * separate function builds the section that explains how the table works.
 */
#include "app/features/standings/views/standings_go_up_hero.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/theme/material_icon.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/features/home/home_api.h"
#include "app/features/standings/views/promotion_calculator.h"
#include "app/features/standings/models/promotion_projection.h"
#include "app/features/standings/views/standings_card_body.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kTune = 0xe429;

class HeroCard : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration card = qorCardDecoration(true);
    // A transparent shadow colour keeps the card style but hides its shadow.
    card.shadowColor = Qt::transparent;
    paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), card);
  }
};

QLabel* plainLabel(const QString& text, int size, int weight) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(QorType::font(size, weight));
  // A long name wraps; it never widens the card.
  label->setMinimumWidth(1);
  return label;
}

}  // namespace

// Also the constructor's guard: once it has passed, myTeamId can be read and a row of that team
// exists.
bool StandingsGoUpHero::shows(const QList<TeamStandingRow>& rows, const StandingsV2Data& data) {
  if (!data.isMyDivision || !data.myTeamId) return false;
  for (const TeamStandingRow& row : rows)
    if (row.teamId == *data.myTeamId) return true;
  return false;
}

QString StandingsGoUpHero::headline(qint64 total, const std::function<qint64(qint64)>& pointsAt, qint64 position,
                                    int promotion, std::optional<int> stagesLeft, int teamCount) {
  // An unknown stage count is not finished: the text stays in the present tense and leaves the
  // count out.
  const bool finished = stagesLeft && *stagesLeft <= 0;
  QStringList parts;
  parts << (finished ? QStringLiteral("You finished ") : QStringLiteral("You're ")) + ordinal(position);
  if (position != 1) {
    // The target is the last promotion place for a team below the zone, else the place just above.
    // 5th with 2 spots on 100 points, where 2nd has 130, reads "30 pts behind 2nd"; 2nd with 2
    // spots looks to 1st.
    const qint64 target = (promotion < 1 || promotion >= position) ? position - 1 : promotion;
    parts << QString::number(pointsAt(target) - total) + QStringLiteral(" pts behind ") + ordinal(target);
  } else if (teamCount > 1) {
    // A leader is measured against 2nd; a division of one team gets no gap at all.
    const qint64 d = total - pointsAt(2);
    parts << (d != 0 ? QString::number(d) + QStringLiteral(" pts ahead of 2nd") : QStringLiteral("level with 2nd"));
  }
  if (stagesLeft && !finished) parts << stagesLeftText(*stagesLeft);
  return parts.join(QStringLiteral(" \u00b7 "));
}

std::optional<QString> StandingsGoUpHero::detail(std::optional<qint64> best, const std::optional<QString>& downName,
                                                 std::optional<double> rivalAverage,
                                                 const std::optional<QString>& rivalName, std::optional<qint64> needed,
                                                 qint64 position, int promotion, int relegation,
                                                 std::optional<int> stagesLeft, int teamCount,
                                                 const std::optional<QString>& upName) {
  const bool finished = stagesLeft && *stagesLeft <= 0;
  // A zone needs spots and a division name. With 10 teams and 2 relegation spots, position > 8
  // gives 9th and 10th.
  const bool inPromotion = promotion >= 1 && upName && position <= promotion;
  const bool inRelegation = relegation >= 1 && downName && teamCount >= 1 && position > teamCount - relegation;
  // After the last stage there is nothing left to project: the outcome is stated, or nothing for a
  // team that stays.
  if (finished) {
    if (inPromotion) return QStringLiteral("Promoted to ") + *upName + u'.';
    if (inRelegation) return QStringLiteral("Relegated to ") + *downName + u'.';
    return std::nullopt;
  }
  if (inPromotion) {
    if (position == 1)
      return QStringLiteral("Leading the division. The top %1 go up to %2.").arg(promotion).arg(*upName);
    return QStringLiteral("In the promotion zone: the top %1 go up to %2.").arg(promotion).arg(*upName);
  }
  // Starts with a space because it is appended to a sentence; a best of 0 or none adds nothing.
  const QString bestText =
      best && *best >= 1 ? QStringLiteral(" Your best stage this season: %1.").arg(*best) : QString();
  if (inRelegation)
    return QStringLiteral("In the relegation zone: the bottom %1 go down to %2.").arg(relegation).arg(*downName) +
           bestText;
  // The rival's sentence needs all four facts; with one missing there is no detail line.
  if (needed && rivalName && rivalAverage && upName)
    return QStringLiteral("If %1 keep their average (%2 a stage), you need %3 a stage to pass them.")
               .arg(*rivalName)
               .arg(std::llround(*rivalAverage))
               .arg(*needed) +
           bestText;
  return std::nullopt;
}

QString StandingsGoUpHero::question(int promotion, qint64 position) {
  // Tested first: with 0 spots the last line would ask about going up where no place leads there.
  if (promotion == 0) return QStringLiteral("Where can we finish?");
  if (position <= promotion) return QStringLiteral("What do we need to stay up?");
  return QStringLiteral("What do we need to go up?");
}

StandingsGoUpHero::StandingsGoUpHero(QList<TeamStandingRow> rows, StandingsV2Data data, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("standings-hero"));
  if (!shows(rows, data)) {
    setFixedHeight(0);
    return;
  }
  // A count is 0 unless the rules name the other division, and a negative one is held to 0. So P
  // >= 1 means that rules and upName are present.
  const int P = data.rules && data.rules->upName ? int(std::max<qint64>(0, data.rules->promotionSpots)) : 0;
  const int R = data.rules && data.rules->downName ? int(std::max<qint64>(0, data.rules->relegationSpots)) : 0;
  const int count = int(rows.size());
  const TeamStandingRow mine = *std::find_if(rows.begin(), rows.end(),
                                             [&](const TeamStandingRow& r) { return r.teamId == *data.myTeamId; });
  const std::optional<int> left = data.stagesLeft();
  // Looks by position first, then by row order. With positions 1, 1, 3 no row holds place 2, so
  // the second row's points are used; a place past the end reads the last row. The fallback relies
  // on rows being in table order.
  const auto pointsAt = [&rows, count](qint64 place) -> qint64 {
    for (const TeamStandingRow& r : rows)
      if (r.position == place) return r.totalPoints;
    const qint64 index = std::min<qint64>(place, count) - 1;
    return index >= 0 && index < count ? rows[index].totalPoints : 0;
  };
  const QString head = headline(mine.totalPoints, pointsAt, mine.position, P, left, count);
  std::optional<qint64> needed;
  std::optional<TeamStandingRow> rival;
  // A needed score has meaning while stages remain and the team is outside the zone; the rival is
  // the first row at the last promotion place. If shared positions leave that place unheld, rival
  // stays empty and detail() gives no sentence about it.
  if (data.history && left && *left >= 1 && P >= 1 && mine.position > P) {
    needed = pointsToReach(projectionTable(rows, &*data.history), mine.teamId, *left, P);
    for (const TeamStandingRow& r : rows)
      if (r.position == P) {
        rival = r;
        break;
      }
  }
  // Either may be null: no history, or a team the history lacks. detail() then gets none instead
  // of a made-up 0.
  const TeamStageHistory* rivalHistory = rival && data.history ? data.history->team(rival->teamId) : nullptr;
  const TeamStageHistory* own = data.history ? data.history->team(mine.teamId) : nullptr;
  const std::optional<QString> text =
      detail(own ? std::optional<qint64>(own->best()) : std::nullopt,
             data.rules ? data.rules->downName : std::nullopt,
             rivalHistory ? std::optional<double>(rivalHistory->average()) : std::nullopt,
             rival ? std::optional<QString>(rival->teamName) : std::nullopt, needed, mine.position, P, R, left, count,
             data.rules ? data.rules->upName : std::nullopt);
  // The calculator needs stages to project and a past stage of the team itself, since its start
  // value may rest on that average.
  const bool canOpen = data.history && left && *left >= 1 && own && own->stagesRaced() > 0;

  using namespace ui;
  auto* card = new HeroCard;
  auto* badge = new TeamBadge(mine.teamId, TeamBadgeSize::m, mine.teamName);
  auto* headLabel = plainLabel(head, 18, 800);
  headLabel->setObjectName(QStringLiteral("standings-hero-headline"));
  QLabel* detailLabel = nullptr;
  if (text) {
    detailLabel = plainLabel(*text, 13, 500);
    detailLabel->setObjectName(QStringLiteral("standings-hero-detail"));
  }
  QPushButton* button = nullptr;
  if (canOpen) {
    const QString title = question(P, mine.position);
    button = new QPushButton(title);
    button->setObjectName(QStringLiteral("standings-calculator"));
    qorSetButtonKind(button, QorButtonKind::filled);
    setMaterialButtonIcon(button, kTune, 18, QorColors::onPrimary());
    button->setMinimumHeight(44);
    PromotionCalculatorInput input;
    input.table = projectionTable(rows, &*data.history);
    input.teamId = mine.teamId;
    input.teamName = mine.teamName;
    input.position = int(mine.position);
    input.points = mine.totalPoints;
    input.stagesLeft = data.history->stagesLeft();
    input.teamCount = count;
    input.average = own->average();
    input.best = own->best();
    input.promotionSpots = P;
    input.relegationSpots = R;
    if (data.rules) {
      input.upName = data.rules->upName;
      input.downName = data.rules->downName;
    }
    input.divisionName = data.divisionName ? data.divisionName : (data.rules ? data.rules->name : std::nullopt);
    // The lambda holds copies, so a later click opens the calculator with the facts of this moment
    // and does not reach for locals that are gone.
    connect(button, &QPushButton::clicked, this, [this, input, title] { openPromotionCalculator(this, input, title); });
  }
  auto* texts = Column{gap(4), headLabel, when(detailLabel != nullptr, detailLabel)}.widget();
  auto* top = Row{gap(12), align(badge, Qt::AlignTop), grow(texts)}.widget();
  // The button ends the row, or stands full width below it in a compact width.
  auto* box = new QBoxLayout(QBoxLayout::TopToBottom, card);
  box->setContentsMargins(16, 16, 16, 16);
  box->setSpacing(12);
  box->addWidget(top, 1);
  if (button) box->addWidget(button, 0);
  // Kept so that resizeEvent() can turn it to suit the real width.
  layout_ = box;
  Column{card}.into(this);
}

void StandingsGoUpHero::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!layout_) return;
  // 599 px stacks the button under the text, 600 puts it at the end of the row. The check below
  // leaves the layout alone when the direction stands.
  const auto direction = event->size().width() < 600 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
  if (layout_->direction() != direction) layout_->setDirection(direction);
}

// A count above 0 needs data.rules to be set, as the division names are read through it. With 2 up
// and 2 down the summary reads "Top 2 go up · bottom 2 go down".
QWidget* standingsHowSection(const StandingsV2Data& data, int promotion, int relegation) {
  QStringList summary;
  if (promotion > 0) summary << QStringLiteral("Top %1 go up").arg(promotion);
  if (relegation > 0) summary << QStringLiteral("bottom %1 go down").arg(relegation);
  const QString summaryText =
      summary.isEmpty() ? QStringLiteral("Season points, stage by stage") : summary.join(QStringLiteral(" \u00b7 "));
  QString body = QStringLiteral(
      "Each scored stage adds a team's stage score to its season total; the table is ordered by that total.");
  if (promotion > 0 || relegation > 0) {
    QStringList phrases;
    if (promotion > 0)
      phrases << QStringLiteral("the top %1 teams move up to %2").arg(promotion).arg(data.rules->upName.value_or(QString()));
    if (relegation > 0)
      phrases << QStringLiteral("the bottom %1 move down to %2")
                     .arg(relegation)
                     .arg(data.rules->downName.value_or(QString()));
    body += QStringLiteral(" After the last stage ") + phrases.join(QStringLiteral(", ")) + u'.';
  } else if (!data.isMyDivision) {
    // Said when no zone is given and the table is not the user's own, so the lack of zones is not
    // taken for a rule of that division.
    body += QStringLiteral(" Promotion and relegation zones are shown for your own division.");
  }
  body += QStringLiteral(
      " Form (the team's place on each of its last five stages) and averages are shown for your own division.");
  auto* section = new RlSection({.title = QStringLiteral("How the table works"),
                                 .icon = materialicon::infoOutline,
                                 .subtitle = summaryText,
                                 .memoryId = QStringLiteral("standings-v2-how"),
                                 .body = [body] {
                                   auto* text = new QLabel(body);
                                   text->setTextFormat(Qt::PlainText);
                                   text->setWordWrap(true);
                                   text->setObjectName(QStringLiteral("standings-how-body"));
                                   return static_cast<QWidget*>(text);
                                 }});
  section->setObjectName(QStringLiteral("standings-how"));
  return section;
}

}  // namespace qor
