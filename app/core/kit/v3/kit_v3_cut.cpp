/*
 * Builds the jersey's outline, collar, sleeves and seams from fixed curves. Front and back share
 * one outline and differ only in the hem and the neckline. Sleeve and seam shapes are drawn for
 * the arm at low x and reflected for the other. The sleeve reuses the outline's own anchor points,
 * so the edges of both fall exactly on each other.
 */
#include "app/core/kit/v3/kit_v3_cut.h"

#include <QTransform>

#include <cmath>

namespace qor {

namespace {

// Anchors of the low-x half. The outline writes their mirror images out as plain numbers (48
// becomes 192, 56 becomes 184), so a change here must be repeated there to keep the jersey
// symmetric.
const QPointF kNeck(95, 32);
const QPointF kShoulder(48, 46);
const QPointF kCuffOuter(8, 114);
const QPointF kCuffInner(40, 134);
const QPointF kUnderarm(56, 102);

const QTransform& mirror() {
  static const QTransform m(-1, 0, 0, 1, 240, 0);
  return m;
}

QPainterPath buildSilhouette(KitSide side) {
  const double h = KitV3Cut::hemY(side);
  QPainterPath p(kNeck);
  p.quadTo(QPointF(70, 34), kShoulder);
  p.quadTo(QPointF(28, 72), kCuffOuter);
  p.quadTo(QPointF(24, 126), kCuffInner);
  p.quadTo(QPointF(50, 118), kUnderarm);
  p.cubicTo(QPointF(60, 140), QPointF(64, 168), QPointF(61, 196));
  p.cubicTo(QPointF(59, 214), QPointF(58, h - 10), QPointF(58, h));
  // The control point lies 6 below the hem, which makes the curve sag by half of that: on the
  // front the hem runs from 234 to 237 at the centre.
  p.quadTo(QPointF(120, h + 6), QPointF(182, h));
  p.cubicTo(QPointF(182, h - 10), QPointF(181, 214), QPointF(179, 196));
  p.cubicTo(QPointF(176, 168), QPointF(180, 140), QPointF(184, 102));
  p.quadTo(QPointF(190, 118), QPointF(200, 134));
  p.quadTo(QPointF(216, 126), QPointF(232, 114));
  p.quadTo(QPointF(212, 72), QPointF(192, 46));
  p.quadTo(QPointF(170, 34), QPointF(145, 32));
  // The front neckline dips lower than the back.
  p.quadTo(QPointF(120, side == KitSide::front ? 40 : 35), kNeck);
  p.closeSubpath();
  return p;
}

}  // namespace

QPainterPath KitV3Cut::mirrored(const QPainterPath& path) {
  return mirror().map(path);
}

const QPainterPath& KitV3Cut::silhouette(KitSide side) {
  // Both built at the first call, so concurrent painters share them safely.
  static const QPainterPath front = buildSilhouette(KitSide::front);
  static const QPainterPath back = buildSilhouette(KitSide::back);
  return side == KitSide::front ? front : back;
}

// The lower edge lies half a unit below the neckline at the centre (36.5 against 36 on the front,
// 34 against 33.5 on the back), so no gap opens between collar and jersey.
QPainterPath KitV3Cut::collar(KitSide side) {
  QPainterPath p;
  if (side == KitSide::front) {
    p.moveTo(94, 32);
    p.lineTo(98, 13);
    p.quadTo(QPointF(120, 17), QPointF(142, 13));
    p.lineTo(146, 32);
    p.quadTo(QPointF(120, 41), QPointF(94, 32));
  } else {
    p.moveTo(94, 33);
    p.lineTo(98, 19);
    p.quadTo(QPointF(120, 16), QPointF(142, 19));
    p.lineTo(146, 33);
    p.quadTo(QPointF(120, 35), QPointF(94, 33));
  }
  p.closeSubpath();
  return p;
}

QPainterPath KitV3Cut::collarInside() {
  QPainterPath p(QPointF(98, 13.5));
  p.quadTo(QPointF(120, 4), QPointF(142, 13.5));
  p.quadTo(QPointF(120, 17), QPointF(98, 13.5));
  p.closeSubpath();
  return p;
}

double KitV3Cut::hemY(KitSide side) {
  return side == KitSide::front ? 234.0 : 240.0;
}

// The first four curves repeat those of the outline and must change with them. The last is the
// raglan seam, run from the underarm up to the neck.
QPainterPath KitV3Cut::raglan(bool leftArm) {
  QPainterPath p(QPointF(94, 30));
  p.quadTo(QPointF(70, 34), kShoulder);
  p.quadTo(QPointF(28, 72), kCuffOuter);
  p.quadTo(QPointF(24, 126), kCuffInner);
  p.quadTo(QPointF(50, 118), kUnderarm);
  p.quadTo(QPointF(76, 54), QPointF(98, 34));
  p.closeSubpath();
  return leftArm ? p : mirrored(p);
}

QPainterPath KitV3Cut::cuffBand(bool leftArm) {
  const QPointF v = kCuffInner - kCuffOuter;
  const double len = std::hypot(v.x(), v.y());
  // u runs along the cuff and n up the sleeve. The cuff vector is (32, 20), about 37.7 long, so n
  // is about (0.53, -0.85): towards the body and upwards, as y grows downwards. Subtracting 6 n
  // therefore goes past the cuff.
  const QPointF u = v / len;
  const QPointF n = QPointF(v.y(), -v.x()) / len;
  const QPointF t = 8 * u;
  QPainterPath p(kCuffOuter - t - 6 * n);
  p.lineTo(kCuffInner + t - 6 * n);
  p.lineTo(kCuffInner + t + 9 * n);
  p.lineTo(kCuffOuter - t + 9 * n);
  p.closeSubpath();
  return leftArm ? p : mirrored(p);
}

// Left open, being a line and not an area.
QPainterPath KitV3Cut::raglanSeam(bool leftArm) {
  QPainterPath p(QPointF(98, 34));
  p.quadTo(QPointF(76, 54), kUnderarm);
  return leftArm ? p : mirrored(p);
}

QPainterPath KitV3Cut::sideSeam(bool leftArm, KitSide side) {
  QPainterPath p(QPointF(64, 112));
  p.cubicTo(QPointF(70, 150), QPointF(73, 190), QPointF(70, hemY(side) - 1));
  return leftArm ? p : mirrored(p);
}

}  // namespace qor
