/*
 * Builds the whole card once, in the constructor: heading and lead line, then, when there are
 * stages, a row of column heads, a row per rider and a legend. No grid ties the columns together.
 * They line up because heads and cells are all kCell wide, follow the order of matrix.stages, and
 * are packed without gaps against the right edge of rows of equal width. After construction
 * nothing changes; the paint events draw the card, the icons and the note dots from the stored
 * data.
 */
#include "app/features/stage_lineups/views/availability_matrix_view.h"

#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/zrl/availability_color.h"
#include "app/features/stage_lineups/views/availability_look.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>

namespace qor {

namespace {

// Shared by the column heads, the cells and the minimum height of a rider row. A head of another
// width than the cells would shift every column under it.
constexpr int kCell = 44;
constexpr int kIcon = 20;
constexpr int kDot = 6;

// One line of text whose width hint the layout ignores, so a long name or condition takes the room
// it is given and does not push the stage cells out of line.
QorTextLine* line(const QString& text, const QFont& font, const QColor& color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(color);
  if (!key.isEmpty()) l->setObjectName(key);
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return l;
}

// The icon of an answer in a fixed box, for the legend.
class AnswerIcon : public QWidget {
 public:
  // The widget is exactly as large as the icon, so the surrounding layout alone decides the space
  // around it.
  AnswerIcon(StageAvailability answer, int size) : answer_(answer), size_(size) { setFixedSize(size, size); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), availabilityIcon(answer_), size_,
                     QorColors::legible(availabilityColor(answer_)), true);
  }

 private:
  StageAvailability answer_;
  int size_;
};

// A stage's column head: "S" and the number, and the weekday in local time.
QWidget* stageHead(const MatrixStage& stage) {
  using namespace ui;
  auto* box = new QWidget;
  box->setFixedWidth(kCell);
  std::vector<Item> lines;
  auto* number = qorPlainLabel(QStringLiteral("S") + QString::number(stage.stageNumber),
                            QorType::captionStyle(QorColors::textMuted()), QStringLiteral("matrix-stage-head"));
  number->setAlignment(Qt::AlignHCenter);
  lines.push_back(number);
  // A stage without a date gets a head with only its number. The weekday follows the viewer's time
  // zone: a start at 23:30 UTC on a Tuesday reads "Wed" one hour further east.
  if (stage.raceDate) {
    // Fixed English weekday names, whatever the system's locale.
    const QString day = QLocale(QLocale::English).toString(stage.raceDate->toLocalTime(), QStringLiteral("ddd"));
    QorTextStyle style = QorType::captionStyle(QorColors::textMuted());
    style.font = QorType::font(12);
    auto* weekday = qorPlainLabel(day, style, QStringLiteral("matrix-stage-day"));
    weekday->setAlignment(Qt::AlignHCenter);
    lines.push_back(weekday);
  }
  Column{gap(0), lines}.into(box);
  return box;
}

// One rider's row: the name, with the condition under it when there is something to report, and
// then one cell per stage. It returns the plain row, or a tap target around it when a handler is
// given.
QWidget* riderRow(const AvailabilityMatrix& matrix, const MatrixRider& rider,
                  const AvailabilityMatrixView::RiderTap& onTap) {
  using namespace ui;
  auto* row = new QWidget;
  row->setMinimumHeight(kCell);
  std::vector<Item> names{line(rider.name, QorType::bodyStyle().font, QorColors::textPrimary(),
                               QStringLiteral("matrix-rider-name"))};
  // A rider with no stored condition and one stored as "available" look the same: the name alone.
  // Notes are added inside this branch, so notes on an available rider are not shown here.
  if (rider.condition && *rider.condition != u"available") {
    QString text = conditionLabel(rider.condition);
    if (rider.conditionNotes) text += QStringLiteral(" · ") + *rider.conditionNotes;
    names.push_back(line(text, QorType::captionStyle().font, QorColors::legible(QorColors::warning()),
                         QStringLiteral("matrix-rider-condition")));
  }
  std::vector<Item> cells;
  // The loop runs over the stages, not over the rider's cells, so a stage the rider has no entry
  // for still fills its column. The empty optional then shows as unknown, and later cells keep
  // their place.
  for (const MatrixStage& stage : matrix.stages) {
    const auto found = rider.cells.constFind(stage.stageId);
    cells.push_back(new MatrixCellView(found == rider.cells.cend() ? std::nullopt
                                                                   : std::optional<MatrixCell>(*found)));
  }
  // The name column grows into all the width the cells leave, which pins the cells to the right
  // edge just as the Stretch does for the heads.
  Row{gap(0), grow(align(Column{gap(QorSpace::s2), names}, Qt::AlignVCenter)), cells}.into(row);
  // The key goes on the outermost widget in both cases: on the row itself without a handler, on
  // the tap target with one.
  const QString key = QStringLiteral("matrix-rider-") + rider.riderId;
  if (!onTap) {
    row->setObjectName(key);
    return row;
  }
  // The callback holds its own copies of the rider and the handler. The handler arrives as a
  // reference to a constructor parameter, which is gone by the time of a tap.
  MatrixRider tapped = rider;
  auto* target = new TapTarget(row, [onTap, tapped] { onTap(tapped); }, {}, rider.name);
  target->setFillsChild(true);
  target->setObjectName(key);
  return target;
}

QWidget* legend() {
  using namespace ui;
  std::vector<Item> entries;
  for (StageAvailability a : {StageAvailability::yes, StageAvailability::maybe, StageAvailability::no,
                              StageAvailability::injured, StageAvailability::unknown}) {
    auto* label = qorPlainLabel(stageAvailabilityLabel(a), QorType::captionStyle(QorColors::textMuted()),
                             QStringLiteral("matrix-legend-entry"));
    // An entry stays on one line; when the card is narrow, Wrap moves icon and label together to
    // the next line.
    label->setWordWrap(false);
    auto* entry = new QWidget;
    Row{gap(QorSpace::s4), align(new AnswerIcon(a, 16), Qt::AlignVCenter), label}.into(entry);
    entries.push_back(entry);
  }
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("matrix-legend"));
  Wrap{gap(QorSpace::s16, QorSpace::s4), entries}.into(box);
  return box;
}

}  // namespace

// The parameter is moved into matrix_ before the body runs, so everything below must read matrix_
// and not the emptied parameter.
AvailabilityMatrixView::AvailabilityMatrixView(AvailabilityMatrix matrix, RiderTap onRiderTap, QWidget* parent)
    : QWidget(parent), matrix_(std::move(matrix)) {
  using namespace ui;
  setObjectName(QStringLiteral("availability-matrix"));
  QFont heading = QorType::captionStyle().font;
  heading.setWeight(QFont::Bold);
  heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  auto* title = qorPlainLabel(QStringLiteral("TEAM AVAILABILITY"), QorType::captionStyle(QorColors::textMuted()),
                           QStringLiteral("matrix-heading"));
  // Replaces the font the caption style gave the label, so that bold and the wider letter spacing
  // apply while the muted colour stays.
  title->setFont(heading);
  // The same test of the handler decides here whether the line invites a tap and in riderRow
  // whether rows take one, so the two agree.
  std::vector<Item> rows{title, qorPlainLabel(leadLine(matrix_, bool(onRiderTap)),
                                           QorType::bodyStyle(QorColors::textSecondary()),
                                           QStringLiteral("matrix-lead"))};
  if (matrix_.onHold)
    rows.push_back(qorPlainLabel(QStringLiteral("Dizuro is on hold: the dates may move."), QorType::captionStyle(),
                              QStringLiteral("matrix-on-hold")));
  // Without stages the riders and the legend are left out too, and the lead line alone says why.
  if (!matrix_.stages.isEmpty()) {
    std::vector<Item> heads;
    for (const MatrixStage& stage : matrix_.stages) heads.push_back(stageHead(stage));
    rows.push_back(Space{QorSpace::s4});
    rows.push_back(Row{gap(0), Stretch{}, heads});
    for (const MatrixRider& rider : matrix_.riders) rows.push_back(riderRow(matrix_, rider, onRiderTap));
    rows.push_back(Space{QorSpace::s8});
    rows.push_back(legend());
  }
  Column{padding(QorSpace::s16), gap(QorSpace::s4), rows}.into(this);
}

// With three stages and no tapping the text reads "Who can race the next 3 stages."; with a single
// stage the number is dropped and it reads "the next stage".
QString AvailabilityMatrixView::leadLine(const AvailabilityMatrix& matrix, bool tappable) {
  if (matrix.stages.isEmpty()) return QStringLiteral("No published stage ahead for your team.");
  QString text = QStringLiteral("Who can race the next ");
  text += matrix.stages.size() == 1 ? QStringLiteral("stage") : QString::number(matrix.stages.size()) + u" stages";
  text += QStringLiteral(". ");
  if (tappable) text += QStringLiteral("Tap a rider to record an injury or an absence.");
  return text;
}

// A missing cell reads the same as one whose status is unknown. With the note "late", the text is
// the status label followed by — "late".
QString AvailabilityMatrixView::cellTooltip(const std::optional<MatrixCell>& cell) {
  const QString label = stageAvailabilityLabel(cell ? cell->status : StageAvailability::unknown);
  if (!cell || !cell->note) return label;
  return label + QStringLiteral(" — \"") + *cell->note + QLatin1Char('"');
}

// Qt paints a parent before its children, so the card background lies beneath the rows.
void AvailabilityMatrixView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCard(p, QRectF(rect()), qorCardDecoration());
}

MatrixCellView::MatrixCellView(std::optional<MatrixCell> cell, QWidget* parent) : QWidget(parent), cell_(std::move(cell)) {
  setObjectName(QStringLiteral("matrix-cell"));
  setFixedSize(kCell, kCell);
  setPlainToolTip(this, AvailabilityMatrixView::cellTooltip(cell_));
  // The cell shows its status only as a painted icon, so the tooltip's text also serves as the
  // name screen readers get.
  setAccessibleName(AvailabilityMatrixView::cellTooltip(cell_));
}

void MatrixCellView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Centres the icon: (44 - 20) / 2 = 12, so its box runs from 12 to 32 on both axes.
  const QRectF icon((kCell - kIcon) / 2.0, (kCell - kIcon) / 2.0, kIcon, kIcon);
  drawMaterialIcon(p, icon, availabilityIcon(status()), kIcon, QorColors::legible(availabilityColor(status())), true);
  if (hasNoteDot()) {
    // At the icon's top right, 2 above and 4 to the right of its box.
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::accent());
    // The ellipse is given by its bounding box, hence the half dot taken off the centre. The
    // centre is at x = 32 + 4 = 36 and y = 12 - 2 = 10, so the dot covers 33 to 39 across and 7 to
    // 13 down, within the cell.
    p.drawEllipse(QRectF(icon.right() + 4 - kDot / 2.0, icon.top() - 2 - kDot / 2.0, kDot, kDot));
  }
}

}  // namespace qor
