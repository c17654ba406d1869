/*
 * Shows a rider's age as a career phase, a potential bar and a marked curve of form over age.
 * RiderAgeBlock derives the phase, its colour and the headroom from the age once, in its
 * constructor, and hands them to child widgets that keep their own copies. The curve widget passes
 * its size to AgeCurvePainter, whose xOf() and yOf() place both the curve and the rider's mark, so
 * the mark sits on the line.
 */
#include "app/core/widgets/rider_blocks/rider_age_block.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

namespace {

constexpr double kTop = 6;
constexpr double kBelow = 14;
// With 14 px kept below the baseline and 6 above the top line, 38 px are left for the curve: y
// runs from 44 up to 6.
constexpr int kCurveHeight = 58;

// The phase in its colour on a tinted, bordered chip.
class AgePhaseChip : public QWidget {
 public:
  AgePhaseChip(QString text, QColor color, QWidget* parent = nullptr)
      : QWidget(parent), text_(std::move(text)), color_(color) {
    // font() is the chip's own and hides QWidget::font(), so measuring and painting use the same
    // font. The 16 px added to the text's width leave about 8 on either side.
    const QFontMetricsF m(font());
    setFixedSize(int(m.horizontalAdvance(text_)) + 16, 20);
    setAccessibleName(text_);
  }
  QFont font() const { return QorType::font(11, 700); }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(qorWithOpacity(color_, 0.5), 1));
    p.setBrush(qorWithOpacity(color_, 0.16));
    // Half a pixel in on each side, since a 1 px pen is centred on its path and would otherwise
    // lose its outer half at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(color_);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
  QColor color_;
};

// A text's left edge centred under x, kept within the canvas.
double centredLeft(double x, double textWidth, double width) {
  // std::clamp needs an upper bound not below the lower one, so it is held at 0 when the text is
  // wider than the canvas. A 20 px text centred at x = 5 would start at -5 and is moved to 0.
  return std::clamp(x - textWidth / 2, 0.0, std::max(0.0, width - textWidth));
}

}  // namespace

QString careerPhaseLabel(CareerPhase phase) {
  switch (phase) {
    case CareerPhase::developing: return QStringLiteral("Developing");
    case CareerPhase::rising: return QStringLiteral("Rising");
    case CareerPhase::peak: return QStringLiteral("Peak");
    case CareerPhase::experienced: return QStringLiteral("Experienced");
    case CareerPhase::veteran: return QStringLiteral("Veteran");
  }
  return {};
}

QString careerPhaseReading(CareerPhase phase) {
  switch (phase) {
    case CareerPhase::developing: return QStringLiteral("High upside");
    case CareerPhase::rising: return QStringLiteral("Still improving");
    case CareerPhase::peak: return QStringLiteral("At their peak");
    case CareerPhase::experienced: return QStringLiteral("Holding form");
    case CareerPhase::veteran: return QStringLiteral("Past peak");
  }
  return {};
}

HeadroomBar::HeadroomBar(double value, QColor color, QWidget* parent)
    : QWidget(parent), value_(std::clamp(value, 0.0, 1.0)), color_(color) {
  setFixedHeight(6);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Uses the clamped member, not the argument: 1.2 reads as "Potential 100%".
  setAccessibleName(QStringLiteral("Potential ") + QString::number(qRound(value_ * 100)) + QStringLiteral("%"));
}

void HeadroomBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(QRectF(rect()), 3, 3);
  if (value_ <= 0) return;
  p.setBrush(qorWithOpacity(color_, 0.8));
  p.drawRoundedRect(QRectF(0, 0, width() * value_, height()), 3, 3);
}

// The 22 years from 18 to 40 are spread evenly over the width: at 220 px, age 28 lies at 100, 16
// at 0 and 45 at 220.
double AgeCurvePainter::xOf(double age, double width) {
  return std::clamp((age - 18) / 22, 0.0, 1.0) * width;
}

// Screen y grows downwards, so the height is subtracted from the baseline. With the baseline at
// 44, a value of 0.65 is halfway from 0.3 to 1.0 and gives 44 - 0.5 * 38 = 25; values outside that
// range stay on its edge.
double AgeCurvePainter::yOf(double value, double baseline) {
  return baseline - std::clamp((value - 0.3) / 0.7, 0.0, 1.0) * (baseline - kTop);
}

// Hidden from 25 to 31, shown at 24 and 32: the caption and the age share one band below the
// baseline and could overlap near 28.
bool AgeCurvePainter::showsPeakCaption(int age) {
  return std::abs(age - 28) > 3;
}

void AgeCurvePainter::paint(QPainter& painter, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  // At the smallest height drawn, 24, the baseline is at 10, still below the top line at 6.
  if (h < 24 || w < 8) return;
  const double b = h - kBelow;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  QPainterPath curve;
  QPainterPath area;
  // Half-year steps make 45 points, from 18 at i = 0 to 40 at i = 44. The area follows the same
  // points but starts on the baseline and is led back down to it at 40 before it is closed.
  for (int i = 0; i <= 44; ++i) {
    const double a = 18 + i * 0.5;
    const QPointF point(xOf(a, w), yOf(ageCurveValue(a), b));
    if (i == 0) {
      curve.moveTo(point);
      area.moveTo(point.x(), b);
      area.lineTo(point);
    } else {
      curve.lineTo(point);
      area.lineTo(point);
    }
  }
  area.lineTo(xOf(40, w), b);
  area.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(qorWithOpacity(color, 0.12));
  painter.drawPath(area);
  // drawPath() fills with the current brush, so it is cleared; otherwise the open curve would be
  // filled a second time.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(qorWithOpacity(color, 0.9), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(curve);

  if (showsPeakCaption(age)) {
    const QFont font = QorType::captionStyle().font;
    const QFontMetricsF m(font);
    const double tw = m.horizontalAdvance(QStringLiteral("peak"));
    painter.setFont(font);
    painter.setPen(QorColors::textMuted());
    painter.drawText(QRectF(centredLeft(xOf(28, w), tw, w), b + 2, tw + 1, m.height()), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("peak"));
  }

  // Only the mark's place is clamped: a rider of 45 is marked at 40, with "45" written under it.
  const double clamped = std::clamp(double(age), 18.0, 40.0);
  const double xr = xOf(clamped, w);
  const double yr = yOf(ageCurveValue(clamped), b);
  painter.setPen(QPen(qorWithOpacity(color, 0.3), 1));
  painter.drawLine(QPointF(xr, kTop), QPointF(xr, b));
  painter.setPen(QPen(QorColors::background(), 1.5));
  painter.setBrush(color);
  painter.drawEllipse(QPointF(xr, yr), 4, 4);
  const QFont ageFont = QorType::font(12, 800);
  const QFontMetricsF am(ageFont);
  const QString text = QString::number(age);
  const double tw = am.horizontalAdvance(text);
  painter.setFont(ageFont);
  painter.setPen(color);
  painter.drawText(QRectF(centredLeft(xr, tw, w), b + 2, tw + 1, am.height()), Qt::AlignLeft | Qt::AlignTop, text);
  painter.restore();
}

RiderAgeCurve::RiderAgeCurve(int age, QColor color, QWidget* parent) : QWidget(parent) {
  painter_.age = age;
  painter_.color = color;
  setFixedHeight(kCurveHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(QStringLiteral("Form over age, rider at ") + QString::number(age));
}

void RiderAgeCurve::paintEvent(QPaintEvent*) {
  QPainter p(this);
  painter_.paint(p, size());
}

RiderAgeBlock::RiderAgeBlock(int age, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("rider-age-block"));
  const CareerPhase phase = careerPhaseFor(age);
  const QColor color = careerPhaseColor(phase);
  auto* ageText = qorPlainLabel(QStringLiteral("Age ") + QString::number(age),
                                QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("age-value"));
  ageText->setWordWrap(false);
  auto* chip = new AgePhaseChip(careerPhaseLabel(phase), color);
  chip->setObjectName(QStringLiteral("age-phase"));
  auto* reading = new QorTextLine(careerPhaseReading(phase));
  reading->setObjectName(QStringLiteral("age-reading"));
  reading->setTextFont(QorType::captionStyle().font);
  reading->setColor(&QorColors::textSecondary);
  reading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Ignored lets the reading take just the width left beside the age and the chip, so a long text
  // does not widen the block.
  reading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* potential =
      qorPlainLabel(QStringLiteral("POTENTIAL"), QorType::captionStyle(QorColors::textMuted()), QStringLiteral("age-potential"));
  potential->setWordWrap(false);
  auto* bar = new HeadroomBar(potentialHeadroom(age), color);
  bar->setObjectName(QStringLiteral("age-headroom"));
  auto* curve = new RiderAgeCurve(age, color);
  curve->setObjectName(QStringLiteral("age-curve"));
  Column{Row{ageText, Space{8}, chip, grow(reading)}, Space{8}, Row{potential, Space{8}, grow(bar)}, Space{10},
         curve}
      .into(this);
  setAccessibleName(QStringLiteral("Age ") + QString::number(age) + QStringLiteral(", ") + careerPhaseLabel(phase));
}

}  // namespace qor
