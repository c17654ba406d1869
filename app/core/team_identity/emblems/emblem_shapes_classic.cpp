/*
 * Draws the general emblems (animals, awards, weather and simple signs) as vector paths in the
 * same space of about 24 by 24 units. Four parameterised helpers come first, outside the unnamed
 * namespace; the shapes after them take no arguments, so that addClassicBuilders() can store their
 * addresses under text keys. Symmetric shapes such as the laurel, the wings and the horns are
 * drawn for one side and mirrored. Outlines drawn by hand go through work() before they are joined
 * or cut.
 */
#include "app/core/team_identity/emblems/emblem_primitives.h"
#include "app/core/team_identity/emblems/emblem_shapes.h"

#include <QTransform>

#include <cmath>

namespace qor::emblem {

// The outline moved inwards by i: the sides stand at x = 3 + i and 21 - i, while the top and the
// foot move by their own factors. For i = 0 it spans y 2 to 22.5, for i = 1.8 about 3.98 to 19.98.
// The path is returned without work(), which is left to the caller.
QPainterPath shieldShape(double i) {
  QPainterPath s;
  s.moveTo(12, 2 + 1.1 * i);
  s.lineTo(21 - i, 5.5 + 1.1 * i);
  s.lineTo(21 - i, 11);
  s.cubicTo(21 - i, 16.5 - 0.4 * i, 17 - 0.3 * i, 20.5 - i, 12, 22.5 - 1.4 * i);
  s.cubicTo(7 + 0.3 * i, 20.5 - i, 3 + i, 16.5 - 0.4 * i, 3 + i, 11);
  s.lineTo(3 + i, 5.5 + 1.1 * i);
  s.closeSubpath();
  return s;
}

// Returned as the plain outline, because wings() scales it before work() while wing() uses it as
// it is.
QPainterPath wingShape() {
  QPainterPath s;
  s.moveTo(3, 15);
  s.cubicTo(8, 8, 15, 3.5, 22, 4);
  s.cubicTo(20, 6.5, 17, 8, 14.5, 8.6);
  s.cubicTo(17, 8.8, 19.5, 9.2, 21, 9.8);
  s.cubicTo(19, 11.5, 15.5, 12.2, 13, 12.4);
  s.cubicTo(15, 12.8, 17, 13.4, 18.2, 14.4);
  s.cubicTo(14, 16.8, 7, 16.5, 3, 15);
  s.closeSubpath();
  return s;
}

QPainterPath gust(double y, double endX, bool up) {
  // 2.1 is the middle radius of the curl, between 1.4 and 2.8. Its band therefore meets the bar
  // exactly: with up, the lower part of the curl covers y - 0.7 to y + 0.7, the same as the bar.
  const double c = up ? y - 2.1 : y + 2.1;
  // The rectangle removes the left half of the circle band; its reach of 3 clears the radius of
  // 2.8.
  const QPainterPath curl = minus(minus(circle(endX, c, 2.8), circle(endX, c, 1.4)), rect(endX - 3, c - 3, endX, c + 3));
  return join({rr(2, y - 0.7, endX, y + 0.7, 0.7), curl});
}

// d moves the whole band down without changing its form; both ends are 2.6 high.
QPainterPath waveBand(double d) {
  QPainterPath s;
  s.moveTo(2, 11 + d);
  s.cubicTo(4.5, 7 + d, 7.5, 7 + d, 10, 10 + d);
  s.cubicTo(12, 13 + d, 15, 13 + d, 17, 10 + d);
  s.cubicTo(18.5, 7.5 + d, 20.5, 7 + d, 22, 8 + d);
  s.lineTo(22, 10.6 + d);
  s.cubicTo(20.8, 9.6 + d, 19.4, 9.6 + d, 18.4, 11.8 + d);
  s.cubicTo(16.5, 15.2 + d, 11, 15.2 + d, 9, 11.8 + d);
  s.cubicTo(6.5, 9.6 + d, 4, 9.6 + d, 2, 13.6 + d);
  s.closeSubpath();
  return work(s);
}

namespace {

QPainterPath laurel() {
  QList<QPainterPath> parts{stroke(arc(12, 12, 8, 0.6 * M_PI, 1.36 * M_PI, 12), 1)};
  for (int k = 0; k <= 5; ++k) {
    // The leaves stand 22.5 degrees apart, from about 122 to 235 degrees, within the stem's 108 to
    // 245. With y downwards that is the left side, from near the bottom upwards.
    const double a = 0.68 * M_PI + k * M_PI / 8;
    const QPointF p = polar({12, 12}, a, 8);
    const QPointF u(std::cos(a + 0.25), std::sin(a + 0.25));
    const QPointF outer = p + 1.7 * u;
    parts << leaf(outer.x(), outer.y(), 4.6, 2.2, a + M_PI / 2 - 0.6);
    // The last step gets no inner leaf, so the branch ends in a single one.
    if (k < 5) {
      const QPointF inner = p - 1.5 * u;
      parts << leaf(inner.x(), inner.y(), 3.8, 1.9, a + M_PI / 2 + 0.6);
    }
  }
  const QPainterPath half = join(parts);
  return join({half, mirrorX(half)});
}

QPainterPath wings() {
  // Maps x to 0.5x + 12.4 and y to 0.62y + 3.2, which puts the wing in the right half. Its root
  // (3, 15) lands on (13.9, 12.5), only just within the middle circle of radius 2.2, so a small
  // change of scale or offset can part the wing from the circle.
  QTransform t(0.5, 0, 0, 0.62, 12.4, 3.2);
  const QPainterPath right = work(t.map(wingShape()));
  return join({right, mirrorX(right), circle(12, 13.6, 2.2)});
}

QPainterPath wing() {
  return work(wingShape());
}

QPainterPath star() {
  // With one point up, a star of radius 11 reaches 11 above its centre but only about 8.9 below
  // it; the centre at 12.8 evens that out.
  return starPoly(5, 12, 12.8, 11, 4.4);
}

QPainterPath lightning() {
  return poly({13.5, 2, 5, 13.5, 11, 13.5, 9, 22, 19, 9.5, 13, 9.5, 15.5, 2});
}

QPainterPath arrow() {
  return poly({2, 10.4, 13.5, 10.4, 13.5, 5.5, 22, 12, 13.5, 18.5, 13.5, 13.6, 2, 13.6});
}

QPainterPath peak() {
  // The zigzag starts about 0.7 inside the slope, so the cap stays attached to the mountain by a
  // thin edge.
  return minus(poly({2, 21, 12, 3, 22, 21}),
               poly({8.9, 9.8, 10.6, 11.6, 12, 10.2, 13.4, 11.6, 15.1, 9.8, 14.6, 8.9, 13.4, 10.1, 12, 8.7, 10.6, 10.1,
                     9.4, 8.9}));
}

QPainterPath wind() {
  return join({gust(7.5, 15), gust(12.5, 19, false), gust(17.5, 12, false)});
}

QPainterPath flame() {
  QPainterPath s;
  s.moveTo(12, 2);
  s.cubicTo(14, 7, 19, 10, 19, 15);
  s.cubicTo(19, 19.5, 15.5, 22, 12, 22);
  s.cubicTo(8.5, 22, 5, 19.5, 5, 15);
  s.cubicTo(5, 11, 7, 8, 9, 6);
  s.cubicTo(9.2, 8.2, 10.2, 10, 11.5, 11);
  s.cubicTo(11.2, 8, 11, 5, 12, 2);
  s.closeSubpath();
  QPainterPath inner;
  inner.moveTo(12, 13);
  inner.cubicTo(13.5, 14.5, 15, 16, 15, 18);
  inner.cubicTo(15, 19.6, 13.6, 20.6, 12, 20.6);
  inner.cubicTo(10.4, 20.6, 9, 19.6, 9, 18);
  inner.cubicTo(9, 16, 10.5, 14.5, 12, 13);
  inner.closeSubpath();
  return minus(work(s), work(inner));
}

QPainterPath crown() {
  return join({poly({2.5, 7.5, 7.5, 13, 12, 4.5, 16.5, 13, 21.5, 7.5, 19.8, 17.5, 4.2, 17.5}),
               rr(4.2, 18.8, 19.8, 21.2, 0.8), circle(2.5, 7.2, 1.3), circle(12, 4.2, 1.3), circle(21.5, 7.2, 1.3)});
}

QPainterPath shield() {
  // The sides show a border 1.8 wide, then a gap of 1.6 (from inset 1.8 to 3.4), then the solid
  // inner shield.
  return join({minus(work(shieldShape(0)), work(shieldShape(1.8))), work(shieldShape(3.4))});
}

QPainterPath trophy() {
  QPainterPath cup;
  cup.moveTo(6, 3);
  cup.lineTo(18, 3);
  cup.lineTo(18, 9);
  cup.cubicTo(18, 12.5, 15.5, 15, 12, 15);
  cup.cubicTo(8.5, 15, 6, 12.5, 6, 9);
  cup.closeSubpath();
  // The handle rings are centred on the cup's sides at x = 6 and 18. The filled cup covers their
  // inner halves, so only the outer halves show.
  return join({work(cup), ring(6, 7.4, 3.6, 1.5), ring(18, 7.4, 3.6, 1.5), rect(10.8, 14, 13.2, 19),
               rr(7, 18.6, 17, 21.4, 0.8)});
}

QPainterPath gear() {
  QList<double> xy;
  // Pairs of angle offset and radius. Eight teeth leave 0.785 radians for each, and the profile
  // takes 0.72 of it; offsets beyond 0.39 would make neighbouring teeth overlap.
  const QList<QPointF> tooth{{-0.36, 8.4}, {-0.2, 11}, {0.2, 11}, {0.36, 8.4}};
  for (int k = 0; k <= 7; ++k)
    for (const QPointF& t : tooth) {
      const QPointF p = polar({12, 12}, -M_PI / 2 + k * M_PI / 4 + t.x(), t.y());
      xy << p.x() << p.y();
    }
  return minus(poly(xy), circle(12, 12, 3.6));
}

QPainterPath diamond() {
  return minus(poly({7, 4, 17, 4, 22, 10, 12, 21, 2, 10}),
               join({rect(2, 9.4, 22, 10.4), bar({9.6, 9.9}, {12, 20}, 0.9), bar({14.4, 9.9}, {12, 20}, 0.9)}));
}

QPainterPath wave() {
  return join({waveBand(-4), waveBand(3)});
}

QPainterPath sun() {
  QList<QPainterPath> parts{circle(12, 12, 5.2)};
  for (int k = 0; k <= 7; ++k) {
    const double a = k * M_PI / 4, c = std::cos(a), s = std::sin(a);
    // A ray is a triangle with its base at radius 7, 1.6 to either side, and its tip at radius 11.
    // For k = 0 the points are (19, 13.6), (23, 12) and (19, 10.4).
    parts << poly({12 + 7 * c - 1.6 * s, 12 + 7 * s + 1.6 * c, 12 + 11 * c, 12 + 11 * s, 12 + 7 * c + 1.6 * s,
                   12 + 7 * s - 1.6 * c});
  }
  return join(parts);
}

QPainterPath eagle() {
  QPainterPath s;
  s.moveTo(4, 21);
  s.cubicTo(4, 13, 7.5, 4.5, 13.5, 4);
  s.cubicTo(17, 3.6, 20, 5.5, 21.6, 8);
  s.lineTo(22.5, 11.6);
  s.cubicTo(21.5, 10.8, 20.4, 10.4, 19.4, 10.4);
  s.cubicTo(18, 10.4, 16.5, 10.8, 15.6, 11.6);
  s.cubicTo(14.5, 14, 13.6, 17.5, 13.6, 21);
  s.closeSubpath();
  return minus(work(s), circle(16.4, 7.4, 1.1));
}

QPainterPath wolf() {
  return minus(poly({3.5, 2.5, 9, 8, 15, 8, 20.5, 2.5, 21, 11, 18.5, 16.5, 12, 22, 5.5, 16.5, 3, 11}),
               join({poly({7.6, 11.4, 10.8, 12.4, 8.4, 13.6}), poly({16.4, 11.4, 13.2, 12.4, 15.6, 13.6}),
                     poly({10.6, 17, 13.4, 17, 12, 18.8})}));
}

QPainterPath bull() {
  QPainterPath head;
  head.moveTo(8, 7.6);
  head.lineTo(16, 7.6);
  head.lineTo(17.2, 14.6);
  head.cubicTo(17.2, 18.5, 14.8, 21.6, 12, 21.6);
  head.cubicTo(9.2, 21.6, 6.8, 18.5, 6.8, 14.6);
  head.closeSubpath();
  QPainterPath horn;
  horn.moveTo(8.6, 9.6);
  horn.cubicTo(4.5, 9.4, 2, 6.5, 1.8, 3.4);
  horn.cubicTo(3.5, 5.5, 6, 7.2, 8.8, 7.2);
  horn.closeSubpath();
  const QPainterPath h = work(horn);
  return minus(join({work(head), h, mirrorX(h)}), join({circle(10.2, 18.4, 0.9), circle(13.8, 18.4, 0.9),
                                                        circle(9.6, 12.2, 0.9), circle(14.4, 12.2, 0.9)}));
}

QPainterPath lion() {
  QList<QPainterPath> mane{circle(12, 12, 8.6)};
  for (int k = 0; k <= 11; ++k) {
    // The centres lie about 4.35 apart, less than the circles' width of 5.2, so the mane has no
    // gaps.
    const QPointF c = polar({12, 12}, k * M_PI / 6, 8.4);
    mane << circle(c.x(), c.y(), 2.6);
  }
  const QPainterPath ruff = minus(join(mane), circle(12, 12.4, 6.8));
  // The face is smaller than the opening in the mane, which leaves a gap around it; the ears reach
  // about 7.1 from the opening's centre, past its radius of 6.8, and so tie the two together.
  const QPainterPath face = minus(join({circle(12, 12.6, 5.6), circle(8.2, 8.4, 1.6), circle(15.8, 8.4, 1.6)}),
                                  join({circle(10, 11.6, 0.8), circle(14, 11.6, 0.8), poly({10.7, 14.4, 13.3, 14.4, 12, 16})}));
  return join({ruff, face});
}

QPainterPath shark() {
  QPainterPath fin;
  fin.moveTo(3, 18.5);
  fin.cubicTo(9, 16, 15, 9, 18, 3);
  fin.cubicTo(19.5, 8, 19, 14, 21, 18.5);
  fin.closeSubpath();
  QPainterPath water;
  water.moveTo(2, 20);
  water.cubicTo(4.5, 18.6, 7, 18.6, 9.5, 20);
  water.cubicTo(12, 21.2, 14, 21.2, 16.5, 20);
  water.cubicTo(18.5, 18.6, 20.5, 18.6, 22, 20);
  water.lineTo(22, 21.8);
  water.lineTo(2, 21.8);
  water.closeSubpath();
  // The water crests rise to about y = 18.95, so a narrow gap stays below the fin's base at 18.5.
  return join({work(fin), work(water)});
}

QPainterPath horse() {
  QPainterPath s;
  s.moveTo(7, 22);
  s.lineTo(7.6, 16.4);
  s.cubicTo(6, 15, 4.2, 13, 4.4, 11.2);
  s.lineTo(9, 7.4);
  s.lineTo(9.2, 3);
  s.lineTo(11.8, 5.8);
  s.cubicTo(16, 6.5, 20.2, 10, 20.2, 15);
  s.lineTo(20.2, 22);
  s.closeSubpath();
  return minus(work(s), circle(10.6, 9.6, 0.9));
}

}  // namespace

void addClassicBuilders(QHash<QString, Builder>& out) {
  out.insert(QStringLiteral("laurel"), &laurel);
  out.insert(QStringLiteral("wings"), &wings);
  out.insert(QStringLiteral("wing"), &wing);
  out.insert(QStringLiteral("star"), &star);
  out.insert(QStringLiteral("lightning"), &lightning);
  out.insert(QStringLiteral("arrow"), &arrow);
  out.insert(QStringLiteral("peak"), &peak);
  out.insert(QStringLiteral("wind"), &wind);
  out.insert(QStringLiteral("flame"), &flame);
  out.insert(QStringLiteral("crown"), &crown);
  out.insert(QStringLiteral("shield"), &shield);
  out.insert(QStringLiteral("trophy"), &trophy);
  out.insert(QStringLiteral("gear"), &gear);
  out.insert(QStringLiteral("diamond"), &diamond);
  out.insert(QStringLiteral("wave"), &wave);
  out.insert(QStringLiteral("sun"), &sun);
  out.insert(QStringLiteral("eagle"), &eagle);
  out.insert(QStringLiteral("wolf"), &wolf);
  out.insert(QStringLiteral("bull"), &bull);
  out.insert(QStringLiteral("lion"), &lion);
  out.insert(QStringLiteral("shark"), &shark);
  out.insert(QStringLiteral("horse"), &horse);
}

}  // namespace qor::emblem
