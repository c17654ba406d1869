/*
 * Draws the league's rules as two charts of tappable step cards and shows the chosen step's full
 * text in a panel below them. The constructor builds both charts once from the fixed step lists,
 * and nodeCard() registers each card in steps_ along with a flag that the card's painting reads. A
 * tap or the panel's close button first changes selected_ and then runs showSelection(), which
 * derives the flags, the chevrons and the panel from it. Code that changes selected_ must
 * therefore call showSelection() afterwards, or the picture stays as it was.
 */
#include "app/features/rules/views/rules_flowchart.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/rules/models/rules_summary.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

using Shape = RulesFlowchart::Shape;
using Step = RulesFlowchart::Step;

// Icon characters, one UTF-16 unit each. They lie in Unicode's private use area (U+E000 to
// U+F8FF), so they have a picture only in a font that assigns them one. They are meant for
// MaterialIconView and TapTarget::icon, not for text labels.
constexpr char16_t kHowToReg = 0xe174;
constexpr char16_t kBadge = 0xea67;
constexpr char16_t kGroupAdd = 0xe7f0;
constexpr char16_t kStairs = 0xf1a9;
constexpr char16_t kCheckCircle = 0xe86c;
constexpr char16_t kPalette = 0xe40a;
constexpr char16_t kFlag = 0xe153;
constexpr char16_t kTrophy = 0xea65;
constexpr char16_t kSwap = 0xe8d4;
constexpr char16_t kRenew = 0xe863;
constexpr char16_t kSnowflake = 0xeb3b;
constexpr char16_t kEventAvailable = 0xe614;
constexpr char16_t kLoop = 0xe028;
constexpr char16_t kArrowDown = 0xe5db;
constexpr char16_t kArrowLeft = 0xe5c4;
constexpr char16_t kArrowRight = 0xe5c8;
constexpr char16_t kExpandLess = 0xe5ce;
constexpr char16_t kExpandMore = 0xe5cf;
constexpr char16_t kClose = 0xe5cd;

// Opacity runs from 0 (invisible) to 1 (solid). The colour is looked up anew on each call, so a
// caller that stores the result keeps the primary colour of that moment.
QColor primaryAt(double opacity) {
  QColor c = QorColors::primary();
  c.setAlphaF(float(opacity));
  return c;
}

QLabel* upperCaption(const QString& text, const QString& key) {
  return qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted(), 800, 1.2), key);
}

QLabel* caption(const QString& text, const QString& key) {
  return qorPlainLabel(text, QorType::captionStyle(QorColors::textSecondary()), key);
}

// A step's card: its icon tile, title, one line and chevron, framed by its
// shape; it reads whether it is selected each time it paints.
QorTintedBox::Look stepLook(Shape shape, std::shared_ptr<const bool> selected) {
  QorTintedBox::Look l;
  l.radius = RulesFlowchart::radiusOf(shape);
  l.padding = QMargins(QorSpace::s8, QorSpace::s8, QorSpace::s8, QorSpace::s8);
  // Both lambdas hold their own copy of the shared pointer, which keeps the flag alive as long as
  // the box can paint. They read through it when called, so showSelection() can change the look by
  // writing the flag and asking for a repaint, without building a new Look.
  l.fill = [selected] { return *selected ? primaryAt(0.15) : QorColors::surface(); };
  l.border = [selected] { return *selected ? QorColors::primary() : primaryAt(0.3); };
  return l;
}

}  // namespace

// Built on the first call and kept until the program ends, so pointers to its steps stay valid;
// selected() relies on that. An id must be unique across this list and cycleSteps(): selected()
// returns the first match, and the cards' object names are made from the id.
const QList<Step>& RulesFlowchart::foundingSteps() {
  static const QList<Step> steps = {
      {QStringLiteral("ready"), QStringLiteral("Get Ready"), kHowToReg, Shape::rect,
       QStringLiteral("Finish onboarding and link your Zwift ID. You must not own a team or ride for one this season. "
                      "(Payments are parked; a subscription will be added later.)")},
      {QStringLiteral("identity"), QStringLiteral("Pick Name & Tag"), kBadge, Shape::rect,
       QStringLiteral("Choose your team name (unique), a 1-6 char tag, and commitment level "
                      "(casual/regular/hardcore).")},
      {QStringLiteral("roster"), QStringLiteral("Pick Founders"), kGroupAdd, Shape::rect,
       QStringLiteral("Each founder gets a free founding invitation they must accept. It ignores the transfer "
                      "window.")},
      {QStringLiteral("division"), QStringLiteral("Choose Division"), kStairs, Shape::diamond,
       QStringLiteral("The team must pass the division's gates: rider and team rating (ZRS) windows and a "
                      "roster-size range.")},
      {QStringLiteral("confirm"), QStringLiteral("Create Team"), kCheckCircle, Shape::oval,
       QStringLiteral("The team is created and entered into the division. If the season is running it gets its "
                      "season objectives.")},
      {QStringLiteral("next"), QStringLiteral("Build the Team"), kPalette, Shape::rect,
       QStringLiteral("Next: give it a look, fill the roster to 8 racers (the best 8 score), and enter races.")},
  };
  return steps;
}

// The order matters beyond reading: cycleFlow() picks these steps by position, 0 to 5, and places
// each in a fixed spot. Removing an entry would leave it indexing past the end, and an added
// seventh would get no card until cycleFlow() places it.
const QList<Step>& RulesFlowchart::cycleSteps() {
  static const QList<Step> steps = {
      {QStringLiteral("race"), QStringLiteral("Race Stages"), kFlag, Shape::rect,
       QStringLiteral("League stages are raced per division. Weekday opens are open to everyone; a club rider's "
                      "entry is paid by the club and made by the owner; when the fee is 0 (as while payments are "
                      "parked) the rider may also enter themselves.")},
      {QStringLiteral("score"), QStringLiteral("Score & Settle"), kTrophy, Shape::rect,
       QStringLiteral("The top 20 of each division score 50, 45, 40 … down to 2; every other finisher 1. A team "
                      "scores its best 8. Weekday prize pools: the top 20 share 25/18/13/9/7%, then 4% and 0.8% "
                      "places, scaled when fewer finish.")},
      {QStringLiteral("transfer"), QStringLiteral("Transfer Window"), kSwap, Shape::diamond,
       QStringLiteral("Between seasons. Buying a rider under contract costs their value plus their release clause, "
                      "both paid to their club. The rider still has to accept. Offers expire after 7 days.")},
      {QStringLiteral("renew"), QStringLiteral("Renew Contracts"), kRenew, Shape::rect,
       QStringLiteral("With one season or less left, the owner can offer a renewal at a 10% loyalty discount. Only "
                      "the rider accepts; no transfer window needed.")},
      {QStringLiteral("dissolve"), QStringLiteral("Dissolve (optional)"), kSnowflake, Shape::rect,
       QStringLiteral("Treasury → dowry to riders proportional to V (capped). Surplus burned. Dowry offsets next "
                      "signing only.")},
      {QStringLiteral("season_end"), QStringLiteral("Season End"), kEventAvailable, Shape::oval,
       QStringLiteral("The final standings decide promotion and relegation. League staff apply the moves and set "
                      "the next season up by tier; every team starts again from 0 points.")},
  };
  return steps;
}

// nodeCard() uses this for the card's frame and again for the tap target around it, so the two
// outlines share the same corners. A rect leaves the switch and takes the 12 at the end.
int RulesFlowchart::radiusOf(Shape shape) {
  switch (shape) {
    case Shape::diamond:
      return 4;
    case Shape::oval:
      return 24;
    case Shape::rect:
      break;
  }
  return 12;
}

RulesFlowchart::RulesFlowchart(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  // The panel host goes in as an empty widget with no margins, so it takes no room of its own
  // until a step is selected. Only its layout is kept in panelHost_; showSelection() puts the
  // panels there.
  setObjectName(QStringLiteral("rules-flowchart-body"));
  auto* panelHost = new QWidget;
  panelHost_ = new QVBoxLayout(panelHost);
  panelHost_->setContentsMargins(0, 0, 0, 0);
  // verticalFlow() and cycleFlow() run while this column is being put together, and their
  // nodeCard() calls fill steps_. Nothing is selected yet, so the flags start false and no
  // showSelection() call is needed here.
  Column{gap(QorSpace::s8),
         upperCaption(QStringLiteral("HOW TO CREATE A TEAM"), QStringLiteral("rules-flow-founding-label")),
         caption(QStringLiteral("Tap any step for details"), QStringLiteral("rules-flow-founding-caption")),
         verticalFlow(),
         Space{QorSpace::s16},
         upperCaption(QStringLiteral("THE SEASON CYCLE"), QStringLiteral("rules-flow-cycle-label")),
         caption(QStringLiteral("How a season runs"), QStringLiteral("rules-flow-cycle-caption")),
         cycleFlow(),
         panelHost}
      .into(this);
}

// The pointer leads into one of the static step lists, so the caller doesn't own it and it
// outlives the widget. An id that is in neither list gives nullptr, just as having no selection
// does, so showSelection() then shows no panel.
const Step* RulesFlowchart::selected() const {
  if (!selected_) return nullptr;
  // The founding steps are searched before the cycle steps.
  for (const QList<Step>* flow : {&foundingSteps(), &cycleSteps()})
    for (const Step& step : *flow)
      if (step.id == *selected_) return &step;
  return nullptr;
}

void RulesFlowchart::tap(const QString& id) {
  // An empty optional is never equal to a string, so the first tap always selects. Tapping
  // "ready", "roster", "roster" selects "ready", moves the selection to "roster", then clears it.
  // At most one step is selected at a time.
  if (selected_ == id)
    selected_.reset();
  else
    selected_ = id;
  showSelection();
}

void RulesFlowchart::clearSelection() {
  selected_.reset();
  showSelection();
}

// Builds one card (icon tile, title over a single line, chevron) inside a tap target and returns
// the target for the caller to place in a layout. Each call also appends to steps_, so it should
// run once per step.
QWidget* RulesFlowchart::nodeCard(const Step& step) {
  using namespace ui;
  // The sizes add up: an 18 pixel icon with 7 of padding on both sides gives 18 + 7 + 7 = 32, the
  // fixed size set below. Change one and the others have to follow, or the icon is squeezed or
  // sits off centre.
  auto* tile = new QorTintedBox(new MaterialIconView(step.icon, 18, std::nullopt),
                                {.fill = QorTintedBox::tint(&QorColors::primary, 0.12),
                                 .border = {},
                                 .radius = 8,
                                 .padding = QMargins(7, 7, 7, 7)});
  tile->setFixedSize(32, 32);
  // The icon was created inline as the tile's content, so it is looked up among the tile's
  // children to be coloured; when none is found, colouring is skipped.
  if (auto* icon = tile->findChild<MaterialIconView*>()) icon->setColor(QorColors::primary());
  auto* title = new QorTextLine(step.title);
  title->setTextFont(QorType::captionStyle(std::nullopt, 800).font);
  title->setColor(&QorColors::textPrimary);
  title->setObjectName(QStringLiteral("rules-flow-title-") + step.id);
  // With the Ignored policy the text's own width doesn't count in the layout, so a long title
  // can't push its card wider than its share of the row. The line below and the whole tap target
  // get the same policy for the same reason.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The card shows only what rulesStepLine() makes of the detail; the complete text appears in the
  // panel that showSelection() builds.
  auto* line = new QorTextLine(rulesStepLine(step.detail));
  line->setTextFont(QorType::captionStyle().font);
  line->setColor(&QorColors::textSecondary);
  line->setObjectName(QStringLiteral("rules-flow-line-") + step.id);
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* chevron = new MaterialIconView(kExpandMore, 18, std::nullopt);
  chevron->setObjectName(QStringLiteral("rules-flow-chevron-") + step.id);
  // Copied so that the tap handler can capture the id by value and doesn't depend on the step
  // reference after this method returns.
  const QString id = step.id;
  // One flag with two users: the card's look reads it while painting, and showSelection() writes
  // it through the StepView appended below. Both must hold the same pointer; a separate bool for
  // each would leave the card looking unselected.
  auto selected = std::make_shared<bool>(false);
  auto* card = new QorTintedBox(Row{gap(QorSpace::s8), align(tile, Qt::AlignVCenter),
                                    grow(Column{gap(2), title, line}), align(chevron, Qt::AlignVCenter)}
                                    .widget(),
                                stepLook(step.shape, selected));
  card->setObjectName(QStringLiteral("rules-flow-card-") + id);
  auto* target = new TapTarget(card, [this, id] { tap(id); }, {}, step.title, radiusOf(step.shape));
  target->setFillsChild(true);
  target->setObjectName(QStringLiteral("rules-flow-step-") + id);
  target->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // From here on showSelection() can reach the card. The card and chevron are stored as QPointers,
  // which turn null if the widget is destroyed, hence the null checks there.
  steps_.append({id, selected, card, chevron});
  return target;
}

// Brings the whole widget in line with selected_, and may be run again at any time. Going from
// "ready" to "roster" turns the first flag off and the second on, flips both chevrons, retires the
// old panel and builds a new one; the panel's contents are never edited in place.
void RulesFlowchart::showSelection() {
  const Step* step = selected();
  // All cards are visited, not just the two that changed, so the previous selection needn't be
  // remembered. Views are matched by id because their order in steps_ is no guide: cycleFlow()
  // creates two cards as arguments of one call, and C++ leaves the order of those open.
  for (const StepView& view : steps_) {
    *view.selected = step && step->id == view.id;
    if (view.chevron) view.chevron->setIcon(*view.selected ? kExpandLess : kExpandMore);
    // Writing the flag doesn't repaint anything by itself; this schedules the paint in which the
    // look reads the new value.
    if (view.card) view.card->update();
  }
  // The old panel may hold the very close button whose handler is running now, so it can't be
  // deleted on the spot. It leaves the layout and is hidden at once, and deleteLater() destroys it
  // when control is back in the event loop. The QPointer then turns null by itself unless a newer
  // panel has taken its place.
  if (panel_) {
    panelHost_->removeWidget(panel_);
    panel_->hide();
    panel_->deleteLater();
  }
  // With no selection the work ends here: the old panel is gone from view and none replaces it.
  if (!step) return;
  using namespace ui;
  auto* icon = new MaterialIconView(step->icon, 20, std::nullopt);
  icon->setColor(QorColors::primary());
  auto* title = qorFlowLabel(step->title.toUpper(), QorType::bodyStyle(QorColors::primary(), 800),
                             QStringLiteral("rules-flow-detail-title"));
  // Closing goes through clearSelection(), so the card's highlight and chevron are reset together
  // with the panel. Hiding the panel alone would leave the card marked as selected.
  TapTarget* close = TapTarget::icon(kClose, [this] { clearSelection(); }, QStringLiteral("Close"), std::nullopt,
                                     QStringLiteral("rules-flow-detail-close"));
  // The full detail, in contrast to the single line on the card.
  auto* text = qorFlowLabel(step->detail, QorType::bodyStyle(QorColors::textSecondary()),
                            QStringLiteral("rules-flow-detail-text"));
  panel_ = new QorTintedBox(Column{gap(QorSpace::s8),
                                   Row{gap(QorSpace::s8), align(icon, Qt::AlignVCenter),
                                       align(grow(title), Qt::AlignVCenter), close},
                                   text}
                                .widget(),
                            {.fill = &QorColors::surface,
                             .border = QorTintedBox::tint(&QorColors::primary, 0.3),
                             .radius = 12,
                             .padding = QMargins(QorSpace::s12, QorSpace::s8, QorSpace::s8, QorSpace::s12)});
  panel_->setObjectName(QStringLiteral("rules-flow-detail"));
  // Adding the panel to the layout also makes the host widget its parent, which then owns it until
  // it is replaced or the flowchart is destroyed.
  panelHost_->addWidget(panel_);
  panelHost_->setContentsMargins(0, QorSpace::s12, 0, 0);
}

// The stretches on both sides take up the spare width equally, which keeps the fixed 18 pixel
// arrow in the middle whatever the chart's width.
QWidget* RulesFlowchart::arrowDown() {
  auto* arrow = new MaterialIconView(kArrowDown, 18, std::nullopt);
  arrow->setColor(primaryAt(0.5));
  arrow->setFixedSize(18, 18);
  auto* box = ui::Row{ui::Stretch{}, arrow, ui::Stretch{}}.widget();
  box->setObjectName(QStringLiteral("rules-flow-arrow-down"));
  return box;
}

// The direction also goes into the object name, so the two kinds of arrow can be told apart when
// looked up.
QWidget* RulesFlowchart::arrowSide(bool left) {
  auto* arrow = new MaterialIconView(left ? kArrowLeft : kArrowRight, 20, std::nullopt);
  arrow->setColor(primaryAt(0.5));
  arrow->setFixedWidth(24);
  arrow->setObjectName(left ? QStringLiteral("rules-flow-arrow-left") : QStringLiteral("rules-flow-arrow-right"));
  return arrow;
}

// Stacks the founding steps in list order with an arrow between neighbours. It works for a list of
// any length: six steps give six cards and five arrows.
QWidget* RulesFlowchart::verticalFlow() {
  auto* flow = new QWidget;
  auto* column = new QVBoxLayout(flow);
  column->setContentsMargins(0, QorSpace::s4, 0, 0);
  column->setSpacing(QorSpace::s4);
  const QList<Step>& steps = foundingSteps();
  for (qsizetype i = 0; i < steps.size(); ++i) {
    // No arrow before the first card, since nothing leads into it.
    if (i > 0) column->addWidget(arrowDown());
    column->addWidget(nodeCard(steps.at(i)));
  }
  flow->setObjectName(QStringLiteral("rules-flow-founding"));
  return flow;
}

// Lays the six cycle steps out as a path that winds through three rows: 0 to 1 from left to right,
// 2 to 3 from right to left, then 4 to 5 from left to right again. The positions are written out
// by hand, unlike the loop in verticalFlow().
QWidget* RulesFlowchart::cycleFlow() {
  using namespace ui;
  const QList<Step>& s = cycleSteps();
  // Two cards share a row's width equally around the arrow between them.
  auto row = [this](QWidget* left, QWidget* arrow, QWidget* right) {
    return Row{gap(QorSpace::s4), grow(left, 1), align(arrow, Qt::AlignVCenter), grow(right, 1)}.widget();
  };
  auto* loopIcon = new MaterialIconView(kLoop, 14, std::nullopt);
  loopIcon->setColor(QorColors::primary());
  auto* loopText = qorPlainLabel(QStringLiteral("Cycle repeats each season"),
                                 QorType::captionStyle(QorColors::primary(), 700), QStringLiteral("rules-flow-loop"));
  auto* pill = new QorTintedBox(Row{gap(QorSpace::s4), align(loopIcon, Qt::AlignVCenter), loopText}.widget(),
                                {.fill = QorTintedBox::tint(&QorColors::primary, 0.12),
                                 .border = {},
                                 .radius = 12,
                                 .padding = QMargins(10, 4, 10, 4)});
  // In the middle row step 3 stands on the left and step 2 on the right, with the arrow pointing
  // left. "Transfer Window" thus comes under "Score & Settle", and "Renew Contracts" follows to
  // its left. Swapping the cards without also turning the arrow would reverse the order that is
  // read.
  QWidget* flow = Column{padding(0, QorSpace::s4, 0, 0),
                         gap(QorSpace::s4),
                         row(nodeCard(s.at(0)), arrowSide(false), nodeCard(s.at(1))),
                         arrowDown(),
                         row(nodeCard(s.at(3)), arrowSide(true), nodeCard(s.at(2))),
                         align(pill, Qt::AlignHCenter),
                         arrowDown(),
                         row(nodeCard(s.at(4)), arrowSide(false), nodeCard(s.at(5)))}
                      .widget();
  flow->setObjectName(QStringLiteral("rules-flow-cycle"));
  return flow;
}

}  // namespace qor
