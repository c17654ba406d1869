/*
 * Draws the score ring, step badge, reason chip and fill bar, and assembles price and factor rows
 * from text lines and fill bars. The widgets take their values at construction and paint straight
 * from them; the ring also keeps an animation that its first show sets going. The row builders
 * return one named widget that holds the finished layout. Two small treasury functions settle when
 * a price is too high and how full its bar is, and the value bar takes both its colours and its
 * fill from them.
 */
#include "app/features/scouting/widgets/scout_card_parts.h"

#include "app/core/feedback/broadcast/broadcast_text.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/rounding.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QPainter>
#include <QSizePolicy>

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr char16_t kArrowUp = 0xe5d8;
constexpr char16_t kArrowDown = 0xe5db;
constexpr char16_t kArrowForward = 0xe5c8;

// Takes the colour as a function, so a caller can hand over a palette getter such as
// &QorColors::textMuted itself. An empty key leaves the object name unset.
QorTextLine* line(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(std::move(color));
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

// Takes a colour that is already worked out, for callers that choose between two colours by a
// condition, as makeValueBar does.
QorTextLine* fixedLine(const QString& text, const QFont& font, const QColor& color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(color);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

}  // namespace

// The accessible name holds the final score from the start, so it does not follow the counting
// number.
ScoreRing::ScoreRing(qint64 score, QColor color, QWidget* parent)
    : QWidget(parent), score_(score), color_(std::move(color)), count_(this) {
  setObjectName(QStringLiteral("scout-score-ring"));
  setFixedSize(46, 46);
  setAccessibleName(QStringLiteral("Feasibility %1 of 100").arg(score_));
}

// Uses the same product and rounding as the number in paintEvent, so both agree at every moment: a
// score of 80 at progress 0.5 gives 40.
qint64 ScoreRing::shownValue() const {
  // Before it first shows, and with motion reduced, the ring rests at its end.
  return roundHalfAwayFromZeroToInt(double(score_) * count_.progress());
}

void ScoreRing::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the widget is shown again; the flag keeps the count from
  // starting over.
  if (started_) return;
  started_ = true;
  // Ease-out cubic.
  count_.start(qorMotion(this, 700ms), CubicBezier{0.33, 1.0, 0.68, 1.0});
}

void ScoreRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double v = double(score_) * count_.progress();
  // The inset of 2 is half the 4 px pen. The stroke is centred on the ellipse's edge, so without
  // the inset its outer half would be cut off by the widget's border.
  const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
  p.setPen(QPen(QorColors::surfaceLight(), 4));
  p.drawEllipse(ring);
  p.setPen(QPen(color_, 4, Qt::SolidLine, Qt::RoundCap));
  // The clamp bounds the arc alone, since a share above 1 would run past a full turn. The number
  // below is drawn from v as it is.
  const double fraction = std::clamp(v / 100.0, 0.0, 1.0);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The start of
  // 90 * 16 is therefore the top and the negative span runs clockwise: a score of 50 gives -2880,
  // half a turn.
  p.drawArc(ring, 90 * 16, -int(std::lround(fraction * 360 * 16)));
  p.setFont(QorType::font(14, 800));
  p.setPen(color_);
  p.drawText(rect(), Qt::AlignCenter, QString::number(roundHalfAwayFromZeroToInt(v)));
}

StepBadge::StepBadge(QString step, QWidget* parent) : QWidget(parent), step_(std::move(step)) {
  setObjectName(QStringLiteral("scout-step-badge"));
  setFixedSize(16, 16);
  setAccessibleName(step_);
}

// The step is compared as exact text, case included. Whatever is neither "Step up" nor "Step down"
// counts as a sideways move. The same two texts are tested in color(), so a change here must be
// made there too.
char16_t StepBadge::icon() const {
  if (step_ == u"Step up") return kArrowUp;
  if (step_ == u"Step down") return kArrowDown;
  return kArrowForward;
}

QColor StepBadge::color() const {
  if (step_ == u"Step up") return QorColors::success();
  if (step_ == u"Step down") return QorColors::warning();
  return QorColors::textMuted();
}

void StepBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawMaterialIcon(p, QRectF(rect()), icon(), 16, color());
}

ReasonChip::ReasonChip(QString label, QWidget* parent) : QWidget(parent), label_(std::move(label)) {
  setObjectName(QStringLiteral("scout-chip"));
  setAccessibleName(label_);
  // Fixed both ways, so a layout keeps the chip at its sizeHint instead of stretching the box
  // around the label.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Measures with the font that paintEvent draws with; if the two differed, the label could be cut
// off. The additions leave 8 px at each side and 4 px above and below, so a label 100 px wide
// gives a chip of 116 px.
QSize ReasonChip::sizeHint() const {
  const QFontMetrics m(QorType::font(12, 600));
  return {m.horizontalAdvance(label_) + 16, m.height() + 8};
}

void ReasonChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(QRectF(rect()), 6, 6);
  p.setFont(QorType::font(12, 600));
  p.setPen(QorColors::textSecondary());
  p.drawText(rect(), Qt::AlignCenter, label_);
}

// The fraction is clamped here, so callers may pass a raw ratio, as makeFactorRow does.
FillBar::FillBar(double fraction, QColor fill, int height, qreal radius, QWidget* parent)
    : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), fill_(std::move(fill)), radius_(radius) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FillBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(QRectF(rect()), radius_, radius_);
  // At zero the empty track is all there is to see.
  if (fraction_ <= 0) return;
  p.setBrush(fill_);
  p.drawRoundedRect(QRectF(0, 0, width() * fraction_, height()), radius_, radius_);
}

// A price equal to the treasury still fits: 500 against 500 is false, 501 is true. With a treasury
// of 0 or less the answer is false whatever the price.
bool treasuryExceeded(qint64 price, qint64 treasury) {
  return treasury >= 1 && price > treasury;
}

// The test for a treasury above 0 also keeps the division from dividing by zero. A price of 300
// against 1200 gives 0.25. Without a treasury the bar is full but keeps its normal colour, because
// treasuryExceeded is false there.
double treasuryFraction(qint64 price, qint64 treasury) {
  return treasury > 0 ? std::clamp(double(price) / double(treasury), 0.0, 1.0) : 1.0;
}

QWidget* makeValueBar(qint64 price, qint64 treasury, QWidget* parent) {
  using namespace ui;
  // Worked out once for the figures and the bar, so the two turn red together.
  const bool exceeded = treasuryExceeded(price, treasury);
  // The price is grouped by the house's fixed English rule, never the locale's.
  auto* figures = fixedLine(thousands(price) + QStringLiteral(" / ") + formatCredits(double(treasury)),
                            QorType::font(12, 700), exceeded ? QorColors::error() : QorColors::textSecondary(),
                            QStringLiteral("scout-value-figures"));
  figures->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* bar = new FillBar(treasuryFraction(price, treasury), exceeded ? QorColors::error() : QorColors::primary(), 5, 3);
  bar->setObjectName(QStringLiteral("scout-value-fill"));
  QWidget* out = Column{gap(4),
                        Row{grow(line(QStringLiteral("Price / treasury"), QorType::font(12, 500), &QorColors::textMuted)),
                            figures},
                        bar}
                     .widget(parent);
  out->setObjectName(QStringLiteral("scout-value-bar"));
  return out;
}

QWidget* makePriceOnly(qint64 price, QWidget* parent) {
  using namespace ui;
  auto* note = line(QStringLiteral("Budget visible to owner/finance only"), QorType::font(12, 500), &QorColors::textMuted);
  note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Ignored takes the note's text width out of the row's minimum, so the long sentence cannot
  // force the card wider; it gets the space that the price leaves.
  note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QWidget* out = Row{gap(8),
                     line(QStringLiteral("Price ") + formatCredits(double(price)), QorType::font(12, 700),
                          &QorColors::textSecondary, QStringLiteral("scout-price")),
                     grow(note)}
                     .widget(parent);
  out->setObjectName(QStringLiteral("scout-budget-hidden"));
  return out;
}

// The fixed widths of the label and the points let the bars of stacked rows start and end at the
// same places.
QWidget* makeFactorRow(const FeasibilityReason& reason, QWidget* parent) {
  using namespace ui;
  auto* label = line(reason.label, QorType::font(13, 600), &QorColors::textPrimary, QStringLiteral("feasibility-factor-label"));
  label->setFixedWidth(150);
  // 7 points fill a fifth of the bar, and 35 or more fill it. Below 1 point the bar is empty.
  auto* bar = new FillBar(double(reason.points) / 35.0, reason.points < 1 ? QorColors::textMuted() : QorColors::primary(),
                          6, 3);
  bar->setObjectName(QStringLiteral("feasibility-factor-fill"));
  auto* points = line(QStringLiteral("+") + QString::number(reason.points), QorType::font(13, 700),
                      &QorColors::textSecondary, QStringLiteral("feasibility-factor-points"));
  points->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  points->setFixedWidth(28);
  QWidget* out = Row{gap(10), label, grow(align(bar, Qt::AlignVCenter)), points}.widget(parent);
  out->setObjectName(QStringLiteral("feasibility-factor"));
  return out;
}

}  // namespace qor
