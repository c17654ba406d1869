/*
 * Builds the jersey's outlines and logo places from fixed coordinates that mirror about x = 48.
 * The body and the two sleeves divide the torso along shared shoulder-to-armpit edges, so a corner
 * moved in one path must move in the others too. The side changes only the depth of the neckline
 * and which sleeve carries the logo.
 */
#include "app/core/kit/kit_shapes.h"

#include <QPolygonF>

#include <cmath>

namespace qor::kitshape {

namespace {

double collarRadius(KitSide side) {
  // The neckline is 19.2 wide, so 9.6 gives a half circle 9.6 deep, while 16.86 puts the centre
  // 13.86 above the chord and leaves a dip of 3.
  return side == KitSide::front ? 9.6 : 16.86;
}

}  // namespace

// The path must already stand at `from`, and `from` must lie left of `to`: the sweep is
// counter-clockwise, so from right to left it would run over the top.
void arcDown(QPainterPath& path, QPointF from, QPointF to, double radius) {
  const QPointF mid = (from + to) / 2;
  const double half = std::hypot(to.x() - from.x(), to.y() - from.y()) / 2;
  // The clamp keeps rounding from producing the root of a negative number when the radius equals
  // half the chord, as at the front.
  const double rise = std::sqrt(std::max(0.0, radius * radius - half * half));
  const QPointF centre(mid.x(), mid.y() - rise);
  auto qtAngle = [&](QPointF p) { return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180 / M_PI; };
  const double start = qtAngle(from);
  double sweep = qtAngle(to) - start;
  while (sweep <= 0) sweep += 360;
  while (sweep > 360) sweep -= 360;
  path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start, sweep);
}

QPainterPath torsoPath(KitSide side) {
  QPainterPath p;
  p.moveTo(28.8, 12);
  p.lineTo(38.4, 19.2);
  arcDown(p, {38.4, 19.2}, {57.6, 19.2}, collarRadius(side));
  p.lineTo(67.2, 12);
  p.lineTo(88.32, 24);
  p.lineTo(80.64, 43.2);
  p.lineTo(74.88, 36);
  p.lineTo(76.8, 110.4);
  p.lineTo(19.2, 110.4);
  p.lineTo(21.12, 36);
  p.lineTo(15.36, 43.2);
  p.lineTo(7.68, 24);
  p.closeSubpath();
  return p;
}

QPainterPath bodyPath(KitSide side) {
  QPainterPath p;
  p.moveTo(28.8, 12);
  p.lineTo(38.4, 19.2);
  arcDown(p, {38.4, 19.2}, {57.6, 19.2}, collarRadius(side));
  p.lineTo(67.2, 12);
  p.lineTo(74.88, 36);
  p.lineTo(76.8, 110.4);
  p.lineTo(19.2, 110.4);
  p.lineTo(21.12, 36);
  p.closeSubpath();
  return p;
}

QPainterPath collarPath(KitSide side) {
  QPainterPath p;
  p.moveTo(38.4, 19.2);
  arcDown(p, {38.4, 19.2}, {57.6, 19.2}, collarRadius(side));
  return p;
}

QPainterPath rightSleevePath() {
  QPainterPath p;
  p.addPolygon(QPolygonF({{67.2, 12}, {88.32, 24}, {80.64, 43.2}, {74.88, 36}}));
  p.closeSubpath();
  return p;
}

QPainterPath leftSleevePath() {
  QPainterPath p;
  p.addPolygon(QPolygonF({{28.8, 12}, {7.68, 24}, {15.36, 43.2}, {21.12, 36}}));
  p.closeSubpath();
  return p;
}

QRectF chestSlot() {
  return QRectF(34.56 - 6.72, 52.8 - 6.72, 13.44, 13.44);
}
QRectF backSlot() {
  return QRectF(48 - 10.56, 43.2 - 10.56, 21.12, 21.12);
}

TurnedSlot sleeveLogoSlot(KitSide side) {
  const double angle = std::atan2(9.6, 13.44);
  const QPointF centre(71.04 + 0.64 * 13.44, 24 + 0.64 * 9.6);
  if (side == KitSide::front) return {angle, centre, {8.64, 7.104}};
  return {-angle, {96 - centre.x(), centre.y()}, {8.64, 7.104}};
}

QRectF sleeveSlot(KitSide side) {
  const TurnedSlot s = sleeveLogoSlot(side);
  // Absolute values let one formula serve both turn directions: 8.64 by 7.104 at about 35.5
  // degrees needs about 11.2 by 10.8.
  const double c = std::abs(std::cos(s.angle));
  const double n = std::abs(std::sin(s.angle));
  const double w = s.size.width() * c + s.size.height() * n;
  const double h = s.size.width() * n + s.size.height() * c;
  return QRectF(s.centre.x() - w / 2, s.centre.y() - h / 2, w, h);
}

}  // namespace qor::kitshape
