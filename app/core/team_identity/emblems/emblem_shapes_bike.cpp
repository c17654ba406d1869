/*
 * Draws the bicycle and kit emblems as vector paths in a space of about 24 by 24 units, with y
 * growing downwards. The shape functions put primitives together with join() and cut details out
 * with minus(), so an inner detail is a hole and not a second colour. They take no arguments and
 * keep no state. addBikeAndKitBuilders() files their addresses under text keys, and a path is
 * built only when a stored function is called.
 */
#include "app/core/team_identity/emblems/emblem_primitives.h"
#include "app/core/team_identity/emblems/emblem_shapes.h"

#include <cmath>

namespace qor::emblem {

QPainterPath spokedWheel() {
  QList<QPainterPath> parts{ring(12, 13, 5.6, 1.4), circle(12, 13, 1.232)};
  // Six spokes at 0 to 300 degrees; a step to k = 6 would draw the first one again.
  for (int k = 0; k <= 5; ++k) parts << bar({12, 13}, polar({12, 13}, k * M_PI / 3, 4.9), 0.8);
  return join(parts);
}

namespace {

QPainterPath wingedWheel() {
  QList<QPainterPath> feathers;
  // The feathers get shorter and thinner downwards: k = 0 runs from (8.2, 10.6) to (1.4, 6.2) at
  // width 2, k = 2 from (8.2, 15) to (4.6, 12) at width 1.5.
  for (int k = 0; k <= 2; ++k) feathers << stroke({{8.2, 10.6 + 2.2 * k}, {1.4 + 1.6 * k, 6.2 + 2.9 * k}}, 2 - 0.25 * k);
  const QPainterPath left = join(feathers);
  return join({left, mirrorX(left), spokedWheel()});
}

QPainterPath wheel() {
  QList<QPainterPath> parts{minus(circle(12, 12, 10.5), circle(12, 12, 8.6)), circle(12, 12, 2.2)};
  // Length 9 ends the spokes inside the rim band (radii 8.6 to 10.5), so no gap opens there.
  for (int k = 0; k <= 7; ++k) parts << bar({12, 12}, polar({12, 12}, k * M_PI / 4, 9), 0.9);
  return join(parts);
}

QPainterPath chainring() {
  QPainterPath p = minus(starPoly(16, 12, 12, 11.2, 9.6, M_PI / 32), circle(12, 12, 6.4));
  for (int k = 0; k <= 4; ++k) {
    // The holes cover radii 7 to 8.8 and so stay between the bore at 6.4 and the tooth valleys at
    // 9.6.
    const QPointF c = polar({12, 12}, -M_PI / 2 + k * 2 * M_PI / 5, 7.9);
    p = minus(p, circle(c.x(), c.y(), 0.9));
  }
  return p;
}

// Repeats one tooth profile around (12, 12), starting at the top. A profile point holds an angle
// offset in x and a radius in y, listed by rising angle so that the outline does not cross itself.
// The teeth close the circle only when step is a full turn divided by teeth, and offsets must stay
// within half a step: for the sprocket 0.1 of at most 0.174.
QPainterPath toothed(int teeth, double step, const QList<QPointF>& tooth) {
  QList<double> xy;
  for (int k = 0; k < teeth; ++k) {
    const double base = -M_PI / 2 + k * step;
    for (const QPointF& t : tooth) {
      const QPointF p = polar({12, 12}, base + t.x(), t.y());
      xy << p.x() << p.y();
    }
  }
  return poly(xy);
}

QPainterPath sprocket() {
  QPainterPath p = minus(toothed(18, 2 * M_PI / 18, {{-0.1, 9.4}, {-0.06, 11}, {0.06, 11}, {0.1, 9.4}}),
                         starPoly(8, 12, 12, 3.8, 3));
  for (int k = 0; k <= 5; ++k) {
    const QPointF c = polar({12, 12}, M_PI / 6 + k * M_PI / 3, 6.4);
    p = minus(p, circle(c.x(), c.y(), 1.5));
  }
  return p;
}

QPainterPath crankset() {
  QList<QPainterPath> parts{minus(starPoly(18, 9.6, 10, 8.4, 7.4), circle(9.6, 10, 5.4)), circle(9.6, 10, 2.2)};
  for (int k = 0; k <= 3; ++k) parts << bar({9.6, 10}, polar({9.6, 10}, M_PI / 4 + k * M_PI / 2, 5.8), 1.4);
  parts << stroke({{9.6, 10}, {18.2, 18.6}}, 2.6) << rr(14.6, 18.8, 22.8, 21.4, 0.9);
  return join(parts);
}

QPainterPath bicycle() {
  // The strokes share their joints by repeated coordinates, such as the crank at (11, 15.6) and
  // the head at (16.2, 8.8). Moving a joint means changing it in all strokes that meet there.
  return join({ring(5.4, 15.6, 4.6, 1.3), ring(18.6, 15.6, 4.6, 1.3),
               stroke({{5.4, 15.6}, {11, 15.6}, {8.8, 8.4}, {5.4, 15.6}}, 1.3),
               stroke({{11, 15.6}, {16.2, 8.8}, {8.8, 8.4}}, 1.3), stroke({{16.2, 8.8}, {18.6, 15.6}}, 1.3),
               stroke({{7.2, 7.2}, {10.4, 7.2}}, 1.4),
               stroke({{16.2, 8.8}, {17.6, 7.4}, {19.2, 7.8}, {19, 9.6}}, 1.2), circle(11, 15.6, 1.4)});
}

QPainterPath rider() {
  return join({ring(5, 18.6, 4.2, 1.2), ring(19, 18.6, 4.2, 1.2), stroke({{5, 18.6}, {10.6, 18.6}, {8.6, 13.2}}, 1.2),
               stroke({{10.6, 18.6}, {17.4, 13.4}, {19, 18.6}}, 1.2), circle(17.4, 6.6, 2.2),
               stroke({{8.6, 11.6}, {14.8, 8.8}}, 3.4), stroke({{14.8, 8.8}, {15.6, 12.2}, {18.2, 13.2}}, 1.6),
               stroke({{8.6, 11.6}, {13.2, 14.2}, {11.4, 18.4}}, 2.2)});
}

QPainterPath handlebar() {
  QList<QPointF> drop{{6.4, 7}, {13.4, 7}};
  // The half circle starts at (13.4, 12.6 - 5.6) = (13.4, 7), where the straight part ends, and
  // leaves at (13.4, 18.2), level with the last point.
  drop << arc(13.4, 12.6, 5.6, -M_PI / 2, M_PI / 2, 12) << QPointF(9.6, 18.2);
  return join({stroke(drop, 2.2), stroke({{18.2, 8.4}, {17.4, 16.4}}, 1.6), rr(1.6, 5.2, 7.6, 8.8, 0.8),
               bar({3.6, 8.4}, {2.8, 22.4}, 2.4)});
}

QPainterPath saddle() {
  QPainterPath s;
  s.moveTo(1.6, 8.6);
  s.cubicTo(3.5, 7.2, 7.5, 7.4, 10.8, 7.8);
  s.cubicTo(15, 8.3, 19.5, 8.6, 22.4, 9.8);
  s.lineTo(22.4, 11.2);
  s.cubicTo(18, 11.4, 13, 11.8, 9.4, 13);
  s.cubicTo(5.5, 14.2, 2.2, 12.6, 1.6, 10.4);
  s.closeSubpath();
  return join({work(s), rr(7.4, 12.4, 15, 14, 0.6), bar({11.2, 13.4}, {9.6, 22.6}, 2.4)});
}

QPainterPath jersey() {
  QPainterPath s;
  const QList<QPointF> pts{{8.6, 2.4}, {3, 5},        {1, 11},      {4.8, 12.2}, {5.8, 9.6},  {5.8, 21.8},
                           {18.2, 21.8}, {18.2, 9.6}, {19.2, 12.2}, {23, 11},    {21, 5},     {15.4, 2.4}};
  s.moveTo(pts.first());
  for (qsizetype i = 1; i < pts.size(); ++i) s.lineTo(pts[i]);
  // Closes the neck with a collar that dips to y = 4.4, above the front slit that starts at 5.8.
  s.quadTo(12, 6.4, 8.6, 2.4);
  s.closeSubpath();
  // The stripes overshoot the body (x 5.8 to 18.2) to cut through both sides, and start below the
  // sleeves, which end at y = 12.2.
  return minus(work(s), join({rect(5, 12.4, 19, 13.6), rect(5, 14.6, 19, 15.4), rr(11.6, 5.8, 12.4, 11.6, 0.4)}));
}

QPainterPath cap() {
  QPainterPath s;
  s.moveTo(1.6, 18.8);
  s.cubicTo(1.6, 11, 6, 4.6, 12, 4.6);
  s.cubicTo(18, 4.6, 19.8, 9, 19.8, 14.2);
  s.lineTo(23, 16);
  s.quadTo(24, 18, 21.6, 19);
  s.lineTo(1.6, 19);
  s.closeSubpath();
  QPainterPath band;
  band.moveTo(2.6, 13.4);
  band.cubicTo(8, 12, 14, 11.4, 19.6, 11.8);
  band.lineTo(19.7, 13);
  band.cubicTo(14, 12.6, 8, 13.4, 2.6, 14.6);
  band.closeSubpath();
  return minus(work(s), join({work(band), bar({19.4, 14.6}, {19.9, 19}, 0.7)}));
}

QPainterPath helmet() {
  QPainterPath s;
  s.moveTo(1.6, 15.4);
  s.cubicTo(1.6, 8, 7, 3.6, 13.4, 3.6);
  s.cubicTo(19, 3.6, 22.4, 7.5, 22.4, 12.6);
  s.lineTo(22.4, 15);
  s.cubicTo(15, 13.6, 8, 13.8, 1.6, 15.4);
  s.closeSubpath();
  const QPainterPath vents = join({leaf(8.2, 8.6, 5, 1.6, -0.5), leaf(13.4, 7, 5, 1.6, 0), leaf(18.4, 8.4, 4.4, 1.6, 0.5),
                                   rr(4, 11.2, 20.6, 12.2, 0.5)});
  // The strap is joined after the vents are cut, so no vent can cut into it.
  return join({minus(work(s), vents), stroke({{7.6, 15.2}, {11, 21.4}, {15.6, 15}}, 1.1)});
}

QPainterPath bidon() {
  const QPainterPath body = join({rr(6.6, 7, 17.4, 22.4, 2.4), poly({8.6, 7.4, 15.4, 7.4, 14.2, 4.4, 9.8, 4.4}),
                                  rr(10.8, 1.4, 13.2, 4.8, 0.6)});
  // The side circles are centred 1 unit outside the body with radius 1.6, which makes grips 0.6
  // deep.
  return minus(body, join({circle(5.6, 13.8, 1.6), circle(18.4, 13.8, 1.6), rr(8.6, 16.4, 15.4, 17.3, 0.45),
                           rr(8.6, 18.8, 15.4, 19.7, 0.45)}));
}

QPainterPath stopwatch() {
  return join({ring(12, 13.6, 8.6, 1.8), rr(10, 1.4, 14, 3.4, 0.6), rect(11.2, 3, 12.8, 5.4),
               bar({17.6, 6.6}, {19.2, 5}, 1.6), bar({12, 13.6}, {12, 8.2}, 1.5), bar({12, 13.6}, {15.4, 15.6}, 1.3),
               circle(12, 13.6, 1.5)});
}

}  // namespace

// A key already in the hash is replaced, so keys must be unique among all groups that fill the
// same hash.
void addBikeAndKitBuilders(QHash<QString, Builder>& out) {
  out.insert(QStringLiteral("winged_wheel"), &wingedWheel);
  out.insert(QStringLiteral("wheel"), &wheel);
  out.insert(QStringLiteral("chainring"), &chainring);
  out.insert(QStringLiteral("sprocket"), &sprocket);
  out.insert(QStringLiteral("crankset"), &crankset);
  out.insert(QStringLiteral("bicycle"), &bicycle);
  out.insert(QStringLiteral("rider"), &rider);
  out.insert(QStringLiteral("handlebar"), &handlebar);
  out.insert(QStringLiteral("saddle"), &saddle);
  out.insert(QStringLiteral("jersey"), &jersey);
  out.insert(QStringLiteral("cap"), &cap);
  out.insert(QStringLiteral("helmet"), &helmet);
  out.insert(QStringLiteral("bidon"), &bidon);
  out.insert(QStringLiteral("stopwatch"), &stopwatch);
}

}  // namespace qor::emblem
