/*
 * Draws a sponsor's satisfaction score as a heading, a number and a bar. The constructor lays out
 * only an empty spacer and the text line below it; paintEvent paints heading, number and bar into
 * the spacer's area, so both must use the same heights. The first showEvent starts an animation
 * whose value drives the number and the bar width together, and each step asks for a repaint. A
 * score that carries a note takes a separate path in the constructor, in showEvent and in
 * paintEvent.
 */
#include "app/features/sponsors/views/sponsor_satisfaction_meter.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

namespace {

constexpr int kHeadHeight = 18;
constexpr int kBarHeight = 8;

QString basisText(SponsorBasis basis) {
  return basis == SponsorBasis::objectives
             ? QStringLiteral("Season objectives score · the sponsor pays at 50 or more")
             : QStringLiteral("Points against the target · the sponsor pays at 50 or more");
}

// The space the heading and the bar take; the meter paints them itself.
class MeterSpace : public QWidget {
 public:
  explicit MeterSpace(int height) { setFixedHeight(height); }
};

}  // namespace

// Excellent and on pace share one colour, as do concerning and at risk. The muted colour after the
// switch is reached only by a value outside the listed bands.
QColor satisfactionColor(SatisfactionBand band) {
  switch (band) {
    case SatisfactionBand::excellent:
    case SatisfactionBand::onPace:
      return QorColors::success();
    case SatisfactionBand::concerning:
    case SatisfactionBand::atRisk:
      return QorColors::warning();
    case SatisfactionBand::failing:
      return QorColors::error();
  }
  return QorColors::textMuted();
}

SponsorSatisfactionMeter::SponsorSatisfactionMeter(const SponsorSatisfaction& satisfaction, SponsorStatus status,
                                                   QWidget* parent)
    : QWidget(parent),
      satisfaction_(satisfaction),
      status_(status),
      fill_(this, 0.0, [this] { update(); }) {
  using namespace ui;
  setObjectName(QStringLiteral("sponsor-satisfaction"));
  const QorTextStyle muted = QorType::captionStyle(QorColors::textMuted());
  // An unmeasured score reserves room for the heading alone and leaves bar_ null.
  if (satisfaction_.note) {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("sponsor-satisfaction-unmeasured"));
    Column{gap(QorSpace::s4), new MeterSpace(kHeadHeight),
           qorPlainLabel(*satisfaction_.note, muted, QStringLiteral("sponsor-satisfaction-note"))}
        .into(column);
    Column{column}.into(this);
    return;
  }
  // The sum must match paintEvent, which starts the track at kHeadHeight + s6 and makes it
  // kBarHeight tall. Changing one without the other makes the bar overlap the basis line or leaves
  // a gap.
  bar_ = new MeterSpace(kHeadHeight + QorSpace::s6 + kBarHeight);
  Column{gap(QorSpace::s6), bar_,
         qorPlainLabel(basisText(satisfaction_.basis), muted, QStringLiteral("sponsor-satisfaction-basis"))}
      .into(this);
}

QColor SponsorSatisfactionMeter::meterColor() const {
  if (status_ == SponsorStatus::departed) return QorColors::textMuted();
  return satisfactionColor(satisfaction_.band);
}

void SponsorSatisfactionMeter::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the widget reappears; started_ limits the fill to the first
  // one.
  if (started_ || satisfaction_.note) return;
  started_ = true;
  // The score is clamped before it becomes a fraction: 73 gives 0.73 and 130 gives 1.0, so the bar
  // can't outgrow its track.
  fill_.setTarget(std::clamp(satisfaction_.score, 0, 100) / 100.0, qorMotion(this, std::chrono::milliseconds(700)),
                  CubicBezier{0.215, 0.61, 0.355, 1.0});  // ease-out cubic
}

// Marking the meter as started keeps a later show event from running the animation over the value
// set here.
void SponsorSatisfactionMeter::finishMotion() {
  started_ = true;
  if (!satisfaction_.note) fill_.jumpTo(std::clamp(satisfaction_.score, 0, 100) / 100.0);
}

void SponsorSatisfactionMeter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect head(0, 0, width(), kHeadHeight);
  const QFont label = QorType::font(11, 800);
  painter.setFont(label);
  painter.setPen(QorColors::textMuted());
  painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SATISFACTION"));
  if (satisfaction_.note) {
    painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("—"));
    return;
  }
  const double value = fill_.value();
  const QColor colour = meterColor();
  painter.setFont(QorType::font(13, 700));
  painter.setPen(colour);
  // The number counts up with the bar. Rounding matters here: 57 / 100.0 * 100 comes out just
  // below 57, and truncation would show 56.
  painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, QString::number(std::lround(value * 100)));
  const QRectF track(0, kHeadHeight + QorSpace::s6, width(), kBarHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QorColors::surfaceLight());
  painter.drawRoundedRect(track, kBarHeight / 2.0, kBarHeight / 2.0);
  if (value > 0) {
    QRectF filled = track;
    // The fill is at least as wide as it is high, so its round ends keep their shape: 1% of a 200
    // pixel track is 2 pixels but is drawn as 8. Zero draws no fill.
    filled.setWidth(std::max<double>(kBarHeight, track.width() * value));
    painter.setBrush(colour);
    painter.drawRoundedRect(filled, kBarHeight / 2.0, kBarHeight / 2.0);
  }
}

}  // namespace qor
