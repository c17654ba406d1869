/*
 * Builds the basic shapes that emblem outlines are composed of. Shape functions take box units and
 * return paths in working units, whereas join, minus and mirrorX expect paths that are already in
 * working units. The points from polar and arc stay in box units, so they can be passed on to bar,
 * stroke or poly. Scaling a path twice, or not at all, would put it out of proportion to the rest.
 */
#include "app/core/team_identity/emblems/emblem_primitives.h"

#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace qor::emblem {

namespace {
QPointF w(QPointF p) {
  return p * kWork;
}
// With the winding rule, overlapping parts that run in the same direction stay filled; Qt's
// default odd-even rule would leave holes there.
QPainterPath winding(QPainterPath p) {
  p.setFillRule(Qt::WindingFill);
  return p;
}
}  // namespace

QPainterPath work(const QPainterPath& boxPath) {
  return winding(QTransform::fromScale(kWork, kWork).map(boxPath));
}

QPointF polar(QPointF centre, double angle, double radius) {
  return {centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle)};
}

QPainterPath circle(double cx, double cy, double r) {
  QPainterPath p;
  p.addEllipse(w({cx, cy}), r * kWork, r * kWork);
  return winding(p);
}

QPainterPath rect(double left, double top, double right, double bottom) {
  QPainterPath p;
  p.addRect(QRectF(w({left, top}), w({right, bottom})));
  return winding(p);
}

QPainterPath rr(double left, double top, double right, double bottom, double radius) {
  QPainterPath p;
  p.addRoundedRect(QRectF(w({left, top}), w({right, bottom})), radius * kWork, radius * kWork);
  return winding(p);
}

// The list holds x and y in turn; a last value without a partner is ignored.
QPainterPath poly(const QList<double>& xy) {
  QPolygonF points;
  for (qsizetype i = 0; i + 1 < xy.size(); i += 2) points << w({xy[i], xy[i + 1]});
  QPainterPath p;
  p.addPolygon(points);
  p.closeSubpath();
  return winding(p);
}

QPainterPath starPoly(int count, double cx, double cy, double outer, double inner, double rotate) {
  QList<double> xy;
  for (int i = 0; i < 2 * count; ++i) {
    // Even points lie on the outer radius and odd ones on the inner. A count of 5 gives 10 points
    // 36 degrees apart, the first straight up because y runs down.
    const QPointF v = polar({cx, cy}, rotate - M_PI / 2 + i * M_PI / count, i % 2 ? inner : outer);
    xy << v.x() << v.y();
  }
  return poly(xy);
}

// The radius is the outer edge and the width is taken inwards.
QPainterPath ring(double cx, double cy, double r, double width) {
  return minus(circle(cx, cy, r), circle(cx, cy, r - width));
}

QPainterPath bar(QPointF a, QPointF b, double width) {
  const QPointF d = b - a;
  const double len = std::hypot(d.x(), d.y());
  if (len == 0) return {};
  // The offset to one side, at right angles to the bar and half its width long. From (0, 0) to
  // (10, 0) with width 2 it is (0, 1), so the corners lie at y 1 and -1.
  const QPointF n = QPointF(-d.y(), d.x()) / len * (width / 2);
  return poly({(a + n).x(), (a + n).y(), (b + n).x(), (b + n).y(), (b - n).x(), (b - n).y(), (a - n).x(),
               (a - n).y()});
}

// Discs at the points round the joins and ends. Repeated points add no bar, and a single point
// gives just a disc.
QPainterPath stroke(const QList<QPointF>& points, double width) {
  QList<QPainterPath> parts;
  for (qsizetype i = 0; i + 1 < points.size(); ++i) {
    QPainterPath b = bar(points[i], points[i + 1], width);
    if (!b.isEmpty()) parts << b;
  }
  for (const QPointF& p : points) parts << circle(p.x(), p.y(), width / 2);
  return join(parts);
}

// Needs n of at least 1, as the angle is divided by it. From 0 to pi with n = 4 the points are 45
// degrees apart.
QList<QPointF> arc(double cx, double cy, double r, double a0, double a1, int n) {
  QList<QPointF> out;
  for (int i = 0; i <= n; ++i) out << polar({cx, cy}, a0 + i * (a1 - a0) / n, r);
  return out;
}

QPainterPath join(const QList<QPainterPath>& paths) {
  if (paths.isEmpty()) return {};
  QPainterPath out = paths.first();
  for (qsizetype i = 1; i < paths.size(); ++i) out = out.united(paths[i]);
  return out;
}

QPainterPath minus(const QPainterPath& a, const QPainterPath& b) {
  return a.subtracted(b);
}

// Reflects about the middle of the box: working x 0 goes to 1536 and 1536 to 0.
QPainterPath mirrorX(const QPainterPath& path) {
  QTransform t;
  t.translate(24 * kWork, 0);
  t.scale(-1, 1);
  return t.map(path);
}

QPainterPath leaf(double cx, double cy, double length, double width, double angle) {
  QPainterPath upright;
  // Drawn around the origin so that the rotation turns the leaf about its own centre before it is
  // moved into place.
  upright.addEllipse(QPointF(0, 0), width / 2 * kWork, length / 2 * kWork);
  QTransform t;
  t.translate(cx * kWork, cy * kWork);
  t.rotateRadians(angle);
  return winding(t.map(upright));
}

}  // namespace qor::emblem
