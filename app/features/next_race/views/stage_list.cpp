/*
 * Turns a list of stages into framed, tappable rows in a grid of at most two columns, with a
 * matching skeleton for the loading state. StageList marks the next stage and builds one StageRow
 * per stage; the row has frameOf() assemble its number, name, detail line and trailing chip before
 * it wires up the tap. The stage's live state is worked out from the time passed in when the row
 * is built, so a row does not move on to another state by itself. Real and skeleton rows share
 * stageGrid() and the same frame sizes.
 */
#include "app/features/next_race/views/stage_list.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_text_box_style.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/stage_title.h"
#include "app/core/widgets/adaptive/responsive_grid.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/next_race/views/races_box.h"
#include "app/features/stage_page/stage_page_api.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>

#include <cmath>

namespace qor {

namespace {

QorTextLine* line(const QString& text, QFont font, QColor color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(color);
  // The text's own width is ignored in the layout, so a long stage name cannot push the chips out
  // of the row.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

QFont weighted(QFont font, int weight, qreal spacing = 0) {
  font.setWeight(QFont::Weight(weight));
  // Zero means the font's own spacing is kept, so it is left untouched rather than set to an
  // absolute 0.
  if (spacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return font;
}

QWidget* numberSquare(const Stage& stage, const QColor& color) {
  auto* number = new QLabel(QString::number(stage.stageNumber));
  number->setTextFormat(Qt::PlainText);
  number->setAlignment(Qt::AlignCenter);
  QorType::bodyStyle(color, 700).applyTo(number);
  auto* box = new RacesBox(number, RacesBox::plain(tinted(color, 0.12), Qt::transparent, 8), QMargins());
  box->setFixedSize(34, 34);
  return box;
}

}  // namespace

// Both alphas scale the one base colour, while the text colour is separate so that a caller can
// pass a more legible shade. A border alpha of 0, as the "NEXT" chip uses, also sets the border
// width to 0, so no line is drawn.
QorTextBox* racesChip(const QString& text, const QColor& color, const QColor& textColor, qreal fillAlpha,
                      qreal borderAlpha, int weight, qreal letterSpacing, qreal radius) {
  QorTextBoxStyle style;
  style.font = weighted(QorType::captionStyle().font, weight, letterSpacing);
  style.text = textColor;
  style.fill = tinted(color, fillAlpha);
  style.border = borderAlpha > 0 ? tinted(color, borderAlpha) : QColor(Qt::transparent);
  style.borderWidth = borderAlpha > 0 ? 1 : 0;
  style.radius = radius;
  style.padding = QMargins(8, 3, 8, 3);
  auto* box = new QorTextBox(text, style);
  box->setAccessibleName(text);
  return box;
}

// Shared by the real list and its skeleton, so both get the same columns and gaps. Only the gap
// between lines depends on the width: 10 px when wide, 8 px when compact.
QWidget* stageGrid(bool wide, const QList<QWidget*>& tiles) {
  ResponsiveGrid::Options options;
  options.minTileWidth = 300;
  options.maxColumns = 2;
  options.gap = 10;
  options.runGap = wide ? 10 : 8;
  options.equalHeight = true;
  auto* grid = new ResponsiveGrid(options);
  grid->setTiles(tiles);
  using namespace ui;
  return Column{padding(16, 0, 16, 0), grid}.widget();
}

// The frame and border use the raw state colour, while the text goes through legible(). The
// accessible name is set here as well as on the inner box, since callers hold this outer widget.
StageStateChip::StageStateChip(StageRowState state, QWidget* parent) : QWidget(parent), state_(state) {
  const QColor color = colorOf(state);
  box_ = racesChip(textOf(state), color, QorColors::legible(color), 0.12, 0.30, 700, 0.6);
  using namespace ui;
  Row{box_}.into(this);
  setAccessibleName(textOf(state));
}

QString StageStateChip::text() const { return textOf(state_); }

QString StageStateChip::textOf(StageRowState state) {
  switch (state) {
    case StageRowState::racing:
      return QStringLiteral("RACING");
    case StageRowState::resultsPending:
      return QStringLiteral("RESULTS PENDING");
    case StageRowState::cancelled:
      return QStringLiteral("CANCELLED");
  }
  // The switch names each state and has no default, so a compiler can point out a newly added one.
  // This return only covers a value outside the enumeration.
  return {};
}

QColor StageStateChip::colorOf(StageRowState state) {
  switch (state) {
    case StageRowState::racing:
      return QorColors::success();
    case StageRowState::resultsPending:
      return QorColors::warning();
    case StageRowState::cancelled:
      return QorColors::error();
  }
  return QorColors::textMuted();
}

// Joins only the facts that are known, such as "Coast  ·  42.2 km  ·  513 m" for a stage without a
// date. A distance of zero counts as known and shows "0.0 km".
QString StageRow::detailLine(const Stage& stage) {
  QStringList items;
  if (stage.world && !stage.world->isEmpty()) items << *stage.world;
  if (stage.distanceKm) items << QString::number(*stage.distanceKm, 'f', 1) + QStringLiteral(" km");
  if (stage.elevationM) items << QString::number(std::llround(*stage.elevationM)) + QStringLiteral(" m");
  // The date is converted to local time first, so the day shown is the viewer's: 23:30 UTC falls
  // on the next day at UTC+2.
  const QString date = fmtDate(stage.raceDate ? std::optional<QDateTime>(stage.raceDate->toLocalTime()) : std::nullopt);
  if (date != QStringLiteral("\u2014")) items << date;
  // The date's dash was already kept out above; this also drops a world whose whole text is a
  // dash.
  items.removeAll(QStringLiteral("\u2014"));
  return items.join(QStringLiteral("  \u00b7  "));
}

// Static because it runs while the base class is being constructed, before the row's own members
// exist; everything it needs comes in as arguments.
QWidget* StageRow::frameOf(const Stage& stage, bool isNext, const QDateTime& now) {
  const QColor typeColour = stageTypeColor(stage.stageType.value_or(QString()));
  const QString typeText = stageTypeLabel(stage.stageType.value_or(QString()));
  using namespace ui;

  auto* name = line(stageOwnName(stage.stageNumber, stage.name), weighted(QorType::bodyStyle().font, 600),
                    QorColors::textPrimary(), QStringLiteral("races-stage-name-") + stage.id);
  QWidget* nextTag = nullptr;
  if (isNext) {
    nextTag = racesChip(QStringLiteral("NEXT"), QorColors::primary(), QorColors::primary(), 0.15, 0, 800, 0.8);
    nextTag->setObjectName(QStringLiteral("races-stage-next-") + stage.id);
  }
  auto* detail = line(detailLine(stage), QorType::captionStyle().font, QorColors::textMuted(),
                      QStringLiteral("races-stage-detail-") + stage.id);

  QWidget* trailing = nullptr;
  // A live state takes the chip's place from the stage type, which then shows only as the colour
  // of the number square. With neither a state nor a type label, the row ends without a chip.
  if (const std::optional<StageRowState> live = stageRowState(stage, now)) {
    trailing = new StageStateChip(*live);
    trailing->setObjectName(QStringLiteral("races-stage-state-") + stage.id);
  } else if (!typeText.isEmpty()) {
    trailing = racesChip(typeText, typeColour, typeColour, 0.12, 0.30, 700, 0.6);
    trailing->setObjectName(QStringLiteral("races-stage-type-") + stage.id);
  }

  QWidget* content = Row{gap(12),
                         numberSquare(stage, typeColour),
                         grow(Column{gap(4), Row{gap(8), grow(name), when(nextTag != nullptr, nextTag)}, detail}),
                         when(trailing != nullptr, align(trailing, Qt::AlignVCenter))}
                         .widget();
  // The next stage is set apart by a tint of the primary colour, 8 % for the fill and 35 % for the
  // border. Corner radius and padding match the other rows, so they line up.
  const RacesBox::Look look = isNext ? RacesBox::plain(tinted(QorColors::primary(), 0.08),
                                                       tinted(QorColors::primary(), 0.35), 12)
                                     : RacesBox::plain(QorColors::surface(), QorColors::border(), 12);
  return new RacesBox(content, look, QMargins(14, 12, 14, 12));
}

// The base class is initialised before the members, so the frame and title read `stage` before it
// is moved into stage_. The body must therefore use stage_, as the parameter has been moved from
// by then.
StageRow::StageRow(Stage stage, bool isNext, OpenStage open, const QDateTime& now, QWidget* parent)
    : TapTarget(frameOf(stage, isNext, now), {}, {}, stageTitle(stage.stageNumber, stage.name, QStringLiteral(", ")),
                12, parent),
      stage_(std::move(stage)),
      isNext_(isNext) {
  setObjectName(QStringLiteral("races-stage-") + stage_.id);
  setFillsChild(true);
  const QString id = stage_.id;
  // The action is set even without a handler and tests for one when tapped, so unlike an
  // ActionTile the row stays tappable. Passing no tab leaves that choice to the handler.
  setAction([open, id] {
    if (open) open(id, std::nullopt);
  });
  // Needs stage_ to be filled already. The fade changes only the look: completed and cancelled
  // stages can still be opened.
  if (isDimmed()) dimmed(this, 0.5);
}

// A minimum width of 0 lets the grid squeeze a row below its content's width, while the full
// height is kept so that no line of text is cut.
QSize StageRow::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

bool StageRow::isDimmed() const { return stage_.isCompleted() || stage_.isCancelled(); }

QString StageRow::typeLabel() const { return stageTypeLabel(stage_.stageType.value_or(QString())); }

QColor StageRow::typeColor() const { return stageTypeColor(stage_.stageType.value_or(QString())); }

StageList::StageList(bool wide, const QList<Stage>& stages, const std::optional<Stage>& nextStage, OpenStage open,
                     const QDateTime& now, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("races-stage-list"));
  using namespace ui;
  // An empty list gets a centred message and returns early, so no empty grid is built.
  if (stages.isEmpty()) {
    QLabel* empty = qorPlainLabel(QStringLiteral("No stages found for this season."),
                                  QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("races-stages-empty"));
    empty->setAlignment(Qt::AlignCenter);
    Column{padding(16, 24, 16, 24), empty}.into(this);
    return;
  }
  QList<QWidget*> rows;
  // The next stage is matched by id, not by position; if it is not in this list, no row is marked.
  for (const Stage& s : stages) rows << new StageRow(s, nextStage && nextStage->id == s.id, open, now);
  Column{stageGrid(wide, rows)}.into(this);
}

// Six placeholder rows with the frame, padding and 34 px square of real rows, so the layout shifts
// little when the stages arrive.
StageListSkeleton::StageListSkeleton(bool wide, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  QList<QWidget*> rows;
  for (int i = 0; i < 6; ++i) {
    SkeletonShape::Spec square;
    square.width = 34;
    square.height = 34;
    square.inkHeight = 34;
    square.radius = 8;
    SkeletonShape::Spec chip;
    chip.width = 52;
    chip.height = 22;
    chip.inkHeight = 22;
    chip.radius = 6;
    QWidget* content = Row{gap(12), new SkeletonShape(square), grow(new QorSkeletonRow(i)), new SkeletonShape(chip)}
                           .widget();
    rows << new RacesBox(content, RacesBox::plain(QorColors::surface(), QorColors::border(), 12),
                         QMargins(14, 12, 14, 12));
  }
  // One QorSkeleton wraps the whole grid, so the loading label is given once and not per row.
  auto* block = new QorSkeleton(stageGrid(wide, rows), QStringLiteral("Loading stages"));
  block->setObjectName(QStringLiteral("races-skeleton-stages"));
  Column{block}.into(this);
}

}  // namespace qor
