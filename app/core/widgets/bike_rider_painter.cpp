/*
 * Draws a small cyclist from fixed points on a unit grid, scaled and shifted as they are made, in
 * which the pedal angle moves only the foot and, through it, the knee.
 */
#include "app/core/widgets/bike_rider_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qor {

void paintBikeRider(QPainter& p, QPointF o, const QColor& color, double b, double a, double alpha) {
  QColor c = color;
  c.setAlphaF(float(c.alphaF() * alpha));
  auto at = [&](double x, double y) { return o + QPointF(x, y) * b; };
  const QPointF rear = at(4.5, 13.5), front = at(19.5, 13.5), bracket = at(11, 13.5), saddle = at(9, 7.5),
                bar = at(17.5, 7.5), hip = at(9, 6.5), shoulder = at(15.5, 3.5), hands = at(18, 7), head = at(18, 2.2);
  QPen body(c, 1.5 * b, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  QPen frame(c, 1.1 * b, Qt::SolidLine, Qt::RoundCap);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  p.setPen(frame);
  p.drawEllipse(rear, 4 * b, 4 * b);
  p.drawEllipse(front, 4 * b, 4 * b);
  QPainterPath path(rear);
  path.lineTo(bracket);
  path.lineTo(saddle);
  path.closeSubpath();
  path.moveTo(saddle);
  path.lineTo(bar);
  path.lineTo(front);
  path.moveTo(bracket);
  path.lineTo(bar);
  p.drawPath(path);
  p.setPen(body);
  p.drawLine(hip, shoulder);
  p.drawLine(shoulder, hands);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(head, 2 * b, 2 * b);
  // The foot runs on a circle of 2.6 units about the bracket. With y pointing down a growing angle
  // turns clockwise: 0 puts the foot ahead at (13.6, 13.5), a quarter turn puts it lowest at (11,
  // 16.1).
  const QPointF foot = bracket + QPointF(std::cos(a), std::sin(a)) * 2.6 * b;
  const QPointF knee = (hip + foot) / 2 + QPointF(2.2 * b, -1.2 * b);
  p.setPen(body);
  p.setBrush(Qt::NoBrush);
  QPainterPath leg(hip);
  leg.lineTo(knee);
  leg.lineTo(foot);
  p.drawPath(leg);
  p.restore();
}

}  // namespace qor
