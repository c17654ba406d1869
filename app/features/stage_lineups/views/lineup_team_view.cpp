/*
 * Builds a rider's card once, in the constructor, from the board it is given; the board is not
 * kept, so a change means making a new view. The viewer's own entry is looked up first and decides
 * the personal sentence, the start number and the instructions, followed by the rows for the whole
 * team. When the line-up is locked and the viewer is in it, the finished card is wrapped in a
 * celebration that announces the same sentence.
 */
#include "app/features/stage_lineups/views/lineup_team_view.h"

#include "app/core/feedback/qor_flip_number.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/features/stage_lineups/views/lineup_chips.h"
#include "app/features/stage_lineups/views/lineup_texts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

namespace qor {

namespace {

// Returns a copy of the entry marked as the viewer, or nothing if there is none, as for a viewer
// who is not among the riders. If several were marked, the last would win.
std::optional<LineupRider> me(const LineupBoard& board) {
  std::optional<LineupRider> found;
  for (const LineupRider& r : board.riders)
    if (r.me) found = r;
  return found;
}

// A slot or the reserve mark is enough. Callers rely on this: a rider who passes and is not a
// reserve must have a slot, so the slot can be dereferenced.
bool inLineup(const std::optional<LineupRider>& r) {
  return r && (r->slot || r->isReserve());
}

// The label has a fixed width so that names line up below each other, whether it holds a slot
// number or "R".
QWidget* nameRow(const QString& label, const LineupRider& r) {
  using namespace ui;
  auto* l = lineupText(label, QorType::font(13, 700), &QorColors::primary, {}, false);
  l->setFixedWidth(28);
  auto* name = lineupText(r.me ? r.name + QStringLiteral(" (you)") : r.name, QorType::font(13, r.me ? 700 : 400),
                          &QorColors::textPrimary, {}, false);
  // Ignoring the name's preferred width lets a long name shrink with the card instead of forcing
  // it wider.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return Row{gap(QorSpace::s8), l, name}.widget();
}

}  // namespace

// Slot 2 with the role Leader gives "You start in slot 2 as Leader."; without a role the sentence
// ends after the number. The same text is shown on the card and announced by the celebration, so a
// change here affects both.
QString LineupTeamView::mineText(const LineupBoard& board) {
  const std::optional<LineupRider> r = me(board);
  if (!inLineup(r))
    return board.lineup.state == LineupState::locked ? QStringLiteral("You are not in the line-up for this stage.")
                                                     : QStringLiteral("You are not in the line-up (yet).");
  // A rider with a slot who is also marked reserve is told they are a reserve.
  if (r->isReserve())
    return QStringLiteral("You're a reserve") +
           (r->raceRole ? QStringLiteral(" (") + raceRoleLabel(*r->raceRole) + QStringLiteral(")") : QString()) +
           QStringLiteral(" — be ready in case a starter drops out.");
  return QStringLiteral("You start in slot ") + QString::number(*r->slot) +
         (r->raceRole ? QStringLiteral(" as ") + raceRoleLabel(*r->raceRole) : QString()) + QStringLiteral(".");
}

// The order in which items are added is the order on the card: title, own line, instructions, team
// rows, then the note on the state.
LineupTeamView::LineupTeamView(const LineupBoard& board, const QString& stageLabel, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("lineup-team-view"));
  using namespace ui;
  const std::optional<LineupRider> mine = me(board);
  const bool in = inLineup(mine);
  const bool locked = board.lineup.state == LineupState::locked;
  std::vector<Item> items;
  auto* title = lineupText(board.teamName.toUpper() + QStringLiteral(" LINE-UP · ") + stageLabel.toUpper(),
                           QorType::font(12, 700), &QorColors::textSecondary, {}, false);
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  items.push_back(Item(Row{gap(QorSpace::s8), title, new LineupStateChip(board.lineup)}));
  auto* line = lineupText(mineText(board), QorType::font(14, in ? 700 : 400),
                          in ? &QorColors::textPrimary : &QorColors::textSecondary, QStringLiteral("lineup-mine"));
  auto* rise = new QorMomentRise(line, 0.55, 0.85);
  // The number appears only once the line-up is locked, since slots can still change before that.
  // A reserve gets "R", even with a slot, which matches the wording of mineText().
  if (in && locked) {
    const bool reserve = mine->isReserve();
    auto* bib = new QorFlipNumber(reserve ? QStringLiteral("R") : QString::number(*mine->slot),
                                  reserve ? QStringLiteral("Reserve") : QStringLiteral("Start number ") + QString::number(*mine->slot),
                                  QStringLiteral("Start no."));
    bib->setObjectName(QStringLiteral("lineup-bib"));
    items.push_back(Item(Row{gap(QorSpace::s12), rise, bib}));
  } else {
    items.push_back(Item(rise));
  }
  // Testing "in" first also guards the dereference, as mine may be empty.
  if (in && mine->instructions)
    items.push_back(Item(lineupText(QStringLiteral("Your instructions: ") + *mine->instructions, QorType::font(13),
                                    &QorColors::textSecondary, QStringLiteral("lineup-my-instructions"))));
  const QList<LineupRider> starters = board.starters();
  const QList<LineupRider> reserves = board.reserveRiders();
  // An empty list has two meanings: no line-up exists yet, or one exists with nobody in it.
  if (starters.isEmpty() && reserves.isEmpty()) {
    items.push_back(Item(lineupText(board.lineup.state == LineupState::none
                                        ? QStringLiteral("The staff have not picked the line-up yet.")
                                        : QStringLiteral("Nobody is in the line-up."),
                                    QorType::font(13), &QorColors::textMuted)));
  } else {
    // A rider with both a slot and the reserve mark is skipped here and left to the "R" rows, in
    // line with their personal sentence.
    for (const LineupRider& r : starters)
      if (!r.isReserve()) items.push_back(Item(nameRow(QString::number(*r.slot), r)));
    for (const LineupRider& r : reserves) items.push_back(Item(nameRow(QStringLiteral("R"), r)));
  }
  // Only submitted and draft line-ups get a note that things may change; a locked one gets none.
  if (board.lineup.state == LineupState::submitted)
    items.push_back(Item(lineupText(QStringLiteral("Submitted by the staff — it can still change until the deadline."),
                                    QorType::font(12), &QorColors::textSecondary)));
  else if (board.lineup.state == LineupState::draft)
    items.push_back(Item(lineupText(QStringLiteral("A draft — the staff can still change it."), QorType::font(12),
                                    &QorColors::textSecondary)));
  auto* card = Column{padding(QorSpace::s16), gap(QorSpace::s8), std::move(items)}.widget();
  if (in && locked) {
    const bool reserve = mine->isReserve();
    QorSmallMoment::Options options;
    options.spec = reserve ? moment::youreReserve : moment::youreStarting;
    options.active = true;
    // The key is built from youreStarting for reserves too. A rider who has seen the reserve
    // moment for a stage and then moves up to starter therefore shares one key for both, and
    // another stage id gives a new key.
    options.announce = mineText(board);
    // One celebration a stage, whichever of the two it is.
    options.onceKey = moment::youreStarting.onceKey(QStringLiteral("stage:") + board.stageId);
    options.ribbon = !reserve;
    Column{new QorSmallMoment(card, options)}.into(this);
  } else {
    Column{card}.into(this);
  }
}

void LineupTeamView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCard(p, QRectF(rect()).adjusted(1, 1, -1, -1), qorCardDecoration());
}

}  // namespace qor
