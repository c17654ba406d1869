/*
 * Turns a crest shape and a size into the paths and boxes the crest painter fills. The outline
 * comes from `crestShapePath`, the area for field and charges from `crestFieldPath`, and
 * `crestEmblemBox` yields the square that `crestChargeBoxes` divides between one or two charges.
 * All of it is computed afresh from the arguments, with no shared state.
 */
#include "app/core/team_identity/crest/crest_geometry.h"

#include <QPolygonF>

#include <algorithm>

namespace qor {

namespace {

// Scales each point by width and height separately: at 200 x 100 the fraction (1, 0.25) becomes
// (200, 25). Points must be given in drawing order, and the last is joined to the first.
QPainterPath polygon(QSizeF size, std::initializer_list<QPointF> fractions) {
  QPolygonF points;
  for (const QPointF& f : fractions) points << QPointF(f.x() * size.width(), f.y() * size.height());
  QPainterPath p;
  p.addPolygon(points);
  p.closeSubpath();
  return p;
}

QPainterPath ellipse(const QRectF& r) {
  QPainterPath p;
  p.addEllipse(r);
  return p;
}

// The charge box of a shape: `f` is its side as a fraction of the shorter side, `cx` and `cy` its
// centre as fractions of width and height.
struct BoxPlace {
  double f, cx, cy;
};

BoxPlace placeOf(CrestShape shape) {
  switch (shape) {
    case CrestShape::circle:
      return {0.6, 0.5, 0.5};
    case CrestShape::shield:
      return {0.56, 0.5, 0.46};
    case CrestShape::hex:
      return {0.56, 0.5, 0.5};
    case CrestShape::diamond:
      return {0.46, 0.5, 0.5};
    case CrestShape::banner:
      return {0.56, 0.5, 0.42};
    case CrestShape::square:
      return {0.6, 0.5, 0.5};
    case CrestShape::roundel:
      return {0.5, 0.5, 0.5};
    case CrestShape::heater:
      return {0.56, 0.5, 0.42};
    case CrestShape::oval:
      return {0.52, 0.5, 0.5};
    case CrestShape::jersey:
      return {0.44, 0.5, 0.6};
    case CrestShape::arrowhead:
      return {0.44, 0.5, 0.56};
    // The triangle narrows to the right, so the box sits left of the middle: at 100 x 100 it spans
    // x 10 to 50 and y 30 to 70, while the upper edge has only come down to y 25 at x 50.
    case CrestShape::pennant:
      return {0.4, 0.3, 0.5};
  }
  return {0.6, 0.5, 0.5};
}

QRectF squareAt(QPointF centre, double side) {
  return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

}  // namespace

QPainterPath crestShapePath(CrestShape shape, QSizeF size) {
  const double w = size.width(), h = size.height();
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  switch (shape) {
    case CrestShape::circle:
    case CrestShape::roundel:
      return ellipse(QRectF(0, 0, w, h));
    case CrestShape::shield:
      p.moveTo(0.5 * w, 0);
      p.lineTo(w, 0.18 * h);
      p.lineTo(w, 0.55 * h);
      p.quadTo(w, 0.85 * h, 0.5 * w, h);
      p.quadTo(0, 0.85 * h, 0, 0.55 * h);
      p.lineTo(0, 0.18 * h);
      p.closeSubpath();
      return p;
    case CrestShape::hex:
      return polygon(size, {{0.5, 0}, {1, 0.25}, {1, 0.75}, {0.5, 1}, {0, 0.75}, {0, 0.25}});
    case CrestShape::diamond:
      return polygon(size, {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
    case CrestShape::banner:
      return polygon(size, {{0.08, 0}, {0.92, 0}, {0.92, 1}, {0.5, 0.8}, {0.08, 1}});
    case CrestShape::square:
      // Both radii use the width, so corners stay circular when the rectangle is not square.
      p.addRoundedRect(QRectF(0, 0, w, h), 0.14 * w, 0.14 * w);
      return p;
    case CrestShape::heater:
      p.moveTo(0, 0);
      p.lineTo(w, 0);
      p.lineTo(w, 0.42 * h);
      p.cubicTo(w, 0.74 * h, 0.74 * w, 0.9 * h, 0.5 * w, h);
      p.cubicTo(0.26 * w, 0.9 * h, 0, 0.74 * h, 0, 0.42 * h);
      p.closeSubpath();
      return p;
    case CrestShape::oval:
      return ellipse(QRectF(QPointF(0.07 * w, 0), QPointF(0.93 * w, h)));
    case CrestShape::jersey: {
      // Runs from the left of the neck round the left sleeve, the hem and the right sleeve to the
      // right of the neck. The order of the points is the outline itself.
      const QPointF pts[] = {{0.11, 0.12}, {0, 0.44},    {0.17, 0.52}, {0.22, 0.38}, {0.22, 1},   {0.78, 1},
                             {0.78, 0.38}, {0.83, 0.52}, {1, 0.44},    {0.89, 0.12}, {0.66, 0}};
      p.moveTo(0.34 * w, 0);
      for (const QPointF& f : pts) p.lineTo(f.x() * w, f.y() * h);
      // The neckline: the control point lies at 0.2 of the height, so the curve dips to 0.1 at its
      // middle.
      p.quadTo(0.5 * w, 0.2 * h, 0.34 * w, 0);
      p.closeSubpath();
      return p;
    }
    case CrestShape::arrowhead:
      return polygon(size, {{0.5, 0}, {1, 0.62}, {1, 1}, {0.5, 0.8}, {0, 1}, {0, 0.62}});
    case CrestShape::pennant:
      return polygon(size, {{0, 0}, {1, 0.5}, {0, 1}});
  }
  return ellipse(QRectF(0, 0, w, h));
}

QPainterPath crestFieldPath(CrestShape shape, QSizeF size) {
  if (shape != CrestShape::roundel) return crestShapePath(shape, size);
  // The inset is the ring's width and must equal the band in `paintRingText`, or the name no
  // longer sits mid-ring. At 100 x 100 the inner disc spans 16 to 84.
  const double inset = 0.16 * std::min(size.width(), size.height());
  return ellipse(QRectF(QPointF(inset, inset), QPointF(size.width() - inset, size.height() - inset)));
}

QRectF crestEmblemBox(CrestShape shape, QSizeF size, bool ribbon) {
  const BoxPlace place = placeOf(shape);
  double side = std::min(size.width(), size.height()) * place.f;
  QPointF centre(place.cx * size.width(), place.cy * size.height());
  // Makes room for the ribbon, whose band starts at 0.7 of the height. A shield at 100 x 100 goes
  // from side 56 centred at y 46 to side 44.8 centred at y 38, ending at 60.4.
  if (ribbon) {
    side *= 0.8;
    centre.ry() -= 0.08 * size.height();
  }
  return squareAt(centre, side);
}

CrestChargeBoxes crestChargeBoxes(CrestArrangement arrangement, const QRectF& emblemBox) {
  const double W = emblemBox.width();
  const QPointF c = emblemBox.center();
  // Offsets and sides are fractions of the box's width, which serves for both axes because the box
  // is square. In a box 100 wide, a pair spans -5 to 51 and 49 to 105, so charges may overlap
  // slightly and reach past the box.
  auto box = [&](double dx, double dy, double side) { return squareAt(c + QPointF(dx * W, dy * W), side * W); };
  switch (arrangement) {
    case CrestArrangement::single:
      return {emblemBox, std::nullopt};
    case CrestArrangement::pair:
      return {box(-0.27, 0, 0.56), box(0.27, 0, 0.56)};
    case CrestArrangement::stacked:
      return {box(0, -0.26, 0.54), box(0, 0.26, 0.54)};
    case CrestArrangement::chief:
      return {box(0, 0.15, 0.7), box(0, -0.34, 0.36)};
    case CrestArrangement::canton:
      return {box(0.1, 0.1, 0.8), box(-0.34, -0.34, 0.38)};
  }
  return {emblemBox, std::nullopt};
}

}  // namespace qor
