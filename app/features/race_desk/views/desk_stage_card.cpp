/*
 * Turns one DeskStage into a card: the free functions turn its fields into short texts, DeskTile
 * draws a value and its detail as a tinted box, and DeskStageCard stacks the headings, the
 * countdown, the tiles and two buttons. Data flows one way, from the stage the card holds to its
 * widgets, so a changed stage needs a new card. Once built, the card adapts just its tile columns,
 * on a resize or a change of window class. The buttons pass a tab name to the callback given by
 * the owner.
 */
#include "app/features/race_desk/views/desk_stage_card.h"

#include "app/core/lineups/lineup_rule_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_surface.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "lib/base/checked_number.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/tile_grid_layout.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kGroups = 0xf233;
constexpr char16_t kMap = 0xe55b;
constexpr char16_t kTrophy = 0xea23;       // emoji_events
constexpr char16_t kPersonCheck = 0xe174;  // how_to_reg
constexpr char16_t kTimer = 0xe425;
constexpr char16_t kDescription = 0xe873;
constexpr char16_t kEditNote = 0xe745;

constexpr int kTileGap = 8;

// An empty list gives an empty string, which the card and DeskTile take as a line to leave out.
QString joined(const QStringList& parts) {
  return parts.join(QStringLiteral(" · "));
}

QString n(qint64 value) {
  return QString::number(value);
}

// Stage 3 of type "hill_climb" without a division reads "STAGE 3 · HILL CLIMB". toUpper returns a
// new string, so replace edits that copy and not the stage.
QString kickerText(const DeskStage& s) {
  QStringList parts{QStringLiteral("STAGE ") + n(s.stageNumber)};
  if (s.stageType) parts << s.stageType->toUpper().replace(u'_', u' ');
  if (s.divisionName) parts << s.divisionName->toUpper();
  return joined(parts);
}

QString placeText(const DeskStage& s) {
  QStringList parts;
  if (s.raceDate) parts << planTimeLabel(*s.raceDate);
  if (s.world) parts << *s.world;
  if (s.routeName) parts << *s.routeName;
  return joined(parts);
}

// Reads "4 of 6 · 1 of 2 reserves" for 4 starters of 6 and 1 reserve of 2. The none state is
// tested first, so its counts are not shown.
QString lineupValue(const LineupSummary& l) {
  if (l.state == LineupState::none) return QStringLiteral("Not started");
  return n(l.starters) + QStringLiteral(" of ") + n(l.maxStarters) + QStringLiteral(" · ") + n(l.reserves) +
         QStringLiteral(" of ") + n(l.maxReserves) + QStringLiteral(" reserves");
}

QString lineupDetail(const LineupSummary& l) {
  switch (l.state) {
    case LineupState::none:
      return unsubmittedRule(l.autoLineup, false);
    case LineupState::draft:
      return QStringLiteral("Draft — not submitted");
    case LineupState::submitted:
      return QStringLiteral("Submitted — it can change until the deadline");
    case LineupState::locked:
      return lockedRuleText(l).value_or(QStringLiteral("Locked as submitted"));
  }
  return {};
}

// Draft and ready share one text, as neither is published. For a published plan announced is
// tested before dirty: one with changes that was not announced yet reads "nobody told yet".
QString planValue(const DeskPlan& p) {
  switch (p.status) {
    case PlanStatus::none:
      return QStringLiteral("No plan yet");
    case PlanStatus::draft:
    case PlanStatus::ready:
      return QStringLiteral("Draft — the riders don't see it");
    case PlanStatus::published:
      if (!p.announced) return QStringLiteral("Published · nobody told yet");
      return p.dirty ? QStringLiteral("Published · changes not shared") : QStringLiteral("Published");
  }
  return {};
}

// Zero counts are left out: a briefing, 4 dials, 0 phases and 2 key moments give "briefing · 4
// dials · 2 key moments". A plan with none of these gives an empty string, so its tile has no
// detail line.
QString planDetail(const DeskPlan& p) {
  QStringList parts;
  if (p.hasBriefing) parts << QStringLiteral("briefing");
  if (p.dialCount > 0) parts << n(p.dialCount) + QStringLiteral(" dials");
  if (p.phaseCount > 0) parts << n(p.phaseCount) + QStringLiteral(" phases");
  if (p.momentCount > 0) parts << n(p.momentCount) + QStringLiteral(" key moments");
  return joined(parts);
}

// A target is shown whether or not an objective is set. The hint needs both to be missing; an
// objective alone gives an empty detail.
QString objectiveDetail(const DeskStage& s) {
  if (s.target) return *s.target;
  return s.objective ? QString() : QStringLiteral("Set it on the Briefing tab");
}

// Injured and unavailable riders count as out with those who said no: 5 yes, 2 maybe, 1 no, 1
// injured and 2 unavailable read "5 in · 2 maybe · 4 out".
QString availabilityValue(const DeskAvailability& a) {
  // The counts are whatever the backend sent: the sum must not overflow.
  const qint64 out = saturatingAdd(saturatingAdd(a.no, a.injured), a.unavailable);
  return n(a.yes) + QStringLiteral(" in · ") + n(a.maybe) + QStringLiteral(" maybe · ") + n(out) +
         QStringLiteral(" out");
}

// Names the injured and unavailable riders that availabilityValue merges into "out", so the two
// lines overlap and must not be added up. The total is appended even at zero, so this text is not
// empty.
QString availabilityDetail(const DeskAvailability& a) {
  QStringList parts;
  if (a.unknown > 0) parts << n(a.unknown) + QStringLiteral(" no answer");
  if (a.injured > 0) parts << n(a.injured) + QStringLiteral(" injured");
  if (a.unavailable > 0) parts << n(a.unavailable) + QStringLiteral(" unavailable");
  parts << QStringLiteral("of ") + n(a.riders) + QStringLiteral(" riders");
  return joined(parts);
}

// A wrapping plain label that takes no width of its own and is as tall as
// its lines at the width it gets (the flow label alone drops the
// height-for-width its word wrap sets, and would stand as tall as at its
// preferred width).

}  // namespace

// --- tile --------------------------------------------------------------------

DeskTile::DeskTile(char16_t icon, const QString& label, const QString& value, const QString& detail, QWidget* trailing,
                   QWidget* parent)
    : QWidget(parent), value_(value), detail_(detail), trailing_(trailing) {
  using namespace ui;
  auto* caption = new QorTextLine(label);
  caption->setObjectName(QStringLiteral("desk-tile-label"));
  caption->setTextFont(QorType::captionStyle(std::nullopt, 800, 1.0).font);
  caption->setColor(&QorColors::textMuted);
  // The layout makes these widgets children of the tile, the trailing chip included, so the caller
  // must not delete it. A null trailing becomes an empty item.
  Column{padding(QorSpace::s12),
         gap(QorSpace::s4),
         Row{gap(QorSpace::s8), new QorIconGlyph(icon, 16, QorColors::textMuted()), grow(caption),
             trailing ? Item(trailing) : Item()},
         qorFlowLabel(value_, QorType::bodyStyle(std::nullopt, 700), QStringLiteral("desk-tile-value")),
         when(!detail_.isEmpty(), Item(qorFlowLabel(detail_, QorType::captionStyle(QorColors::textSecondary()),
                                                    QStringLiteral("desk-tile-detail")))),
         Stretch{}}  // a tile beside a taller one keeps its lines at the top
      .into(this);
}

// The half-pixel inset centres the 1 px pen on the outermost pixels: a 100 by 60 tile is outlined
// from 0.5 to 99.5 and 0.5 to 59.5. Along the bare rect, half the line would be cut off.
void DeskTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.setBrush(qorWithOpacity(QorColors::overlay(), 0.04));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// --- card --------------------------------------------------------------------

DeskStageCard::DeskStageCard(DeskStage stage, OpenTab open, QWidget* parent)
    : QWidget(parent), stage_(std::move(stage)), open_(std::move(open)) {
  // The stage parameter was moved from in the initialiser list, so the body reads stage_
  // throughout.
  setObjectName(QStringLiteral("desk-stage-") + stage_.stageId);
  using namespace ui;

  auto* kicker = new QorTextLine(kickerText(stage_));
  kicker->setObjectName(QStringLiteral("desk-kicker"));
  kicker->setTextFont(QorType::captionStyle(std::nullopt, 800, 1.2).font);
  kicker->setColor(&QorColors::textMuted);
  const QString place = placeText(stage_);

  timerIcon_ = new QorIconGlyph(kTimer, 18, QorColors::textMuted());
  countdown_ = new QorTextLine;
  countdown_->setObjectName(QStringLiteral("desk-countdown"));
  countdown_->setTextFont(QorType::bodyStyle(std::nullopt, 700).font);
  countdown_->setTabular(true);
  // A function and not a fixed colour, because urgent_ is settled later, by showCountdown.
  countdown_->setColor(
      [this] { return urgent_ ? QorColors::legible(QorColors::warning()) : QorColors::textPrimary(); });

  const LineupSummary& lineup = stage_.lineup;
  const DeskPlan& plan = stage_.plan;
  auto* lineupTile = new DeskTile(kGroups, QStringLiteral("LINE-UP"), lineupValue(lineup), lineupDetail(lineup),
                                  new LineupStateChip(lineup));
  lineupTile->setObjectName(QStringLiteral("desk-lineup"));
  auto* planTile =
      new DeskTile(kMap, QStringLiteral("PLAN"), planValue(plan), planDetail(plan),
                   plan.status == PlanStatus::none ? nullptr : new PlanStatusChip(plan.status, plan.dirty));
  planTile->setObjectName(QStringLiteral("desk-plan"));
  auto* objectiveTile = new DeskTile(kTrophy, QStringLiteral("OBJECTIVE"),
                                     stage_.objective.value_or(QStringLiteral("Not set")), objectiveDetail(stage_));
  objectiveTile->setObjectName(QStringLiteral("desk-objective"));
  auto* availabilityTile =
      new DeskTile(kPersonCheck, QStringLiteral("AVAILABILITY"), availabilityValue(stage_.availability),
                   availabilityDetail(stage_.availability));
  availabilityTile->setObjectName(QStringLiteral("desk-availability"));
  QWidget* grid =
      Grid{minColumnWidth(1), maxColumns(2), gap(kTileGap), lineupTile, planTile, objectiveTile, availabilityTile}
          .widget();
  // The cast is unchecked and relies on Grid laying out its widget with a TileGridLayout.
  // applyColumns writes through tiles_, so it has to be set before that first call.
  tiles_ = static_cast<TileGridLayout*>(grid->layout());

  QPushButton* briefing = qorButton(QStringLiteral("Briefing"), QStringLiteral("desk-open-briefing"),
                                    QorButtonKind::outlined, QorButtonTone::accent, kDescription);
  QPushButton* tactics =
      qorButton(qorButtonLabel(QStringLiteral("Line-up & plan")), QStringLiteral("desk-open-tactics"),
                QorButtonKind::filled, QorButtonTone::accent, kEditNote);
  // The tap target holds whatever style draws them.
  for (QPushButton* button : {briefing, tactics}) button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  // Calling an empty std::function throws, hence the test: on a card without a callback a click
  // does nothing.
  connect(briefing, &QPushButton::clicked, this, [this] {
    if (open_) open_(QStringLiteral("briefing"));
  });
  connect(tactics, &QPushButton::clicked, this, [this] {
    if (open_) open_(QStringLiteral("tactics"));
  });

  auto* content = Column{
      gap(QorSpace::s4),
      kicker,
      qorFlowLabel(stage_.name, QorType::headingStyle(), QStringLiteral("desk-stage-name")),
      when(!place.isEmpty(), Item(qorFlowLabel(place, QorType::bodyStyle(QorColors::textSecondary()),
                                               QStringLiteral("desk-stage-place")))),
      Space{QorSpace::s8},
      Row{gap(QorSpace::s8), timerIcon_, grow(countdown_)},
      Space{QorSpace::s8},
      grid,
      Space{QorSpace::s8},
      Row{gap(QorSpace::s8), Stretch{}, briefing,
          tactics}}.widget();
  Column{new QorSurface(content)}.into(this);

  applyColumns();
  // Worked out once, as the card is built: the desk's Refresh builds it again.
  showCountdown();
  // A scope (the shell's content pane) may change its class without resizing the card.
  followWindowClass(this, [this] { applyColumns(); });
}

DeskStageCard::~DeskStageCard() = default;

// The first case that fits wins: a lock beats the deadline, and the deadline beats the race start.
// The comparisons are strict, so a deadline equal to now has passed, and with a race still ahead
// the line moves on to "Race starts ". An unset date counts like a past one.
QString DeskStageCard::countdown(const QDateTime& now) const {
  const std::optional<QDateTime>& race = stage_.raceDate;
  const std::optional<QDateTime>& deadline = stage_.lineupDeadline;
  if (stage_.locked || stage_.lineup.state == LineupState::locked) {
    if (race && *race > now) return QStringLiteral("Line-ups locked · race starts ") + countdownLabel(*race, now);
    return QStringLiteral("Line-ups locked");
  }
  if (deadline && *deadline > now) return QStringLiteral("Line-ups lock ") + countdownLabel(*deadline, now);
  if (race && *race > now) return QStringLiteral("Race starts ") + countdownLabel(*race, now);
  return QStringLiteral("Dizuro");
}

// The division drops the part hour: 5 h 59 min 59 s gives 5 and is urgent, exactly 6 h gives 6 and
// is not. A missing or past deadline is not urgent.
bool DeskStageCard::isUrgent(const QDateTime& now) const {
  if (stage_.locked) return false;
  const std::optional<QDateTime>& deadline = stage_.lineupDeadline;
  if (!deadline || *deadline <= now) return false;
  return now.secsTo(*deadline) / 3600 < 6;
}

int DeskStageCard::columns() const {
  return columns_;
}

// Reads the clock once, so the text and the colour judge the same instant. urgent_ is set before
// the text because the line's colour function reads it.
void DeskStageCard::showCountdown() {
  const QDateTime now = clock().nowDateTime();
  urgent_ = isUrgent(now);
  timerIcon_->setColor(urgent_ ? QorColors::warning() : QorColors::textMuted());
  countdown_->setText(countdown(now));
}

// columns_ starts at 0, which matches neither 1 nor 2, so the first call sets the grid. Later
// calls return early while the count stays the same, which keeps a run of resize events cheap.
void DeskStageCard::applyColumns() {
  const int columns = isCompact(this) ? 1 : 2;
  if (columns == columns_) return;
  columns_ = columns;
  tiles_->setMaximumColumns(columns);
}

void DeskStageCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyColumns();
}

}  // namespace qor
