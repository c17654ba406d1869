/*
 * Draws the clothes hanger as two stroked paths, a wire hook and then a bar, both laid out as
 * fractions of the box passed in. arcToPoint() supplies the hook's curves by turning two end
 * points and a radius into the centre and angles that Qt's arcTo() needs.
 */
#include "app/core/photoreal/jersey_hanger_painter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

void arcToPoint(QPainterPath& path, const QPointF& to, double radius) {
  const QPointF from = path.currentPosition();
  const QPointF chord = to - from;
  const double d = std::hypot(chord.x(), chord.y());
  if (d <= 0) return;
  const double r = std::max(radius, d / 2);
  const double h = std::sqrt(std::max(0.0, r * r - d * d / 4));
  const QPointF mid = (from + to) / 2;
  const QPointF normal(-chord.y() / d, chord.x() / d);
  // Angles as Qt counts them: counter-clockwise on screen is positive.
  auto angleOf = [](const QPointF& c, const QPointF& p) { return std::atan2(-(p.y() - c.y()), p.x() - c.x()); };
  // Two circles of this radius pass through both points, with centres on opposite sides of the
  // chord. In a 200 x 250 box the hook's first arc would sweep 288 degrees round the first centre
  // and 72 round the second, so the second is drawn.
  for (double sign : {1.0, -1.0}) {
    const QPointF c = mid + normal * (sign * h);
    const double a0 = angleOf(c, from);
    double sweep = angleOf(c, to) - a0;
    while (sweep < 0) sweep += 2 * std::numbers::pi;
    while (sweep >= 2 * std::numbers::pi) sweep -= 2 * std::numbers::pi;
    // When the chord is a full diameter both centres coincide and the sweep is half a turn;
    // without the tolerance, rounding could reject both and drop the arc.
    if (sweep <= std::numbers::pi + 1e-9) {
      path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), a0 * 180 / std::numbers::pi,
                 sweep * 180 / std::numbers::pi);
      return;
    }
  }
}

QPainterPath HangerPainter::hookPath(const QSizeF& box) {
  const double w = box.width(), h = box.height();
  QPainterPath hook(QPointF(0.5 * w, 0.235 * h));
  hook.lineTo(0.5 * w, 0.17 * h);
  arcToPoint(hook, QPointF(0.545 * w, 0.14 * h), 0.05 * w);
  arcToPoint(hook, QPointF(0.5 * w, 0.115 * h), 0.03 * w);
  return hook;
}

QPainterPath HangerPainter::barPath(const QSizeF& box) {
  const double w = box.width(), h = box.height();
  QPainterPath bar(QPointF(0.25 * w, 0.29 * h));
  bar.quadTo(QPointF(0.5 * w, 0.205 * h), QPointF(0.75 * w, 0.29 * h));
  return bar;
}

void HangerPainter::paint(QPainter& p, const QSizeF& box) const {
  if (!(box.width() >= 1 && box.height() >= 1)) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  // The lower limits keep the strokes visible in small boxes: the hook's applies below a width of
  // 125, the bar's below about 91.
  QPen hook(QColor::fromRgba(0xFFC9CED6u), std::max(1.5, 0.012 * box.width()));
  hook.setCapStyle(Qt::RoundCap);
  p.setPen(hook);
  p.drawPath(hookPath(box));
  QPen bar(QColor::fromRgba(0xFF8A6A50u), std::max(2.0, 0.022 * box.width()));
  bar.setCapStyle(Qt::RoundCap);
  p.setPen(bar);
  p.drawPath(barPath(box));
  p.restore();
}

}  // namespace qor
