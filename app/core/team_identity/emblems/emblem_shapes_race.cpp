/*
 * Draws the race and road emblems as vector paths in the same space of about 24 by 24 units,
 * partly from fixed points and partly from loops that lay out dots, flag squares and stones.
 * addRaceBuilders() stores the functions under their text keys.
 */
#include "app/core/team_identity/emblems/emblem_primitives.h"
#include "app/core/team_identity/emblems/emblem_shapes.h"

#include <algorithm>
#include <cmath>

namespace qor::emblem {

// x is the tip; the arms reach 6 units back to the left, before the stroke width is added.
QPainterPath chevron(double x) {
  return stroke({{x - 6, 5}, {x, 12}, {x - 6, 19}}, 3);
}

namespace {

QPainterPath echelon() {
  return join({stroke({{2, 22}, {5.8, 19.2}, {9.6, 22}}, 2.2), stroke({{8.4, 15.4}, {12.2, 12.6}, {16, 15.4}}, 2.2),
               stroke({{14.8, 8.8}, {18.6, 6}, {22.4, 8.8}}, 2.2)});
}

QPainterPath sprint() {
  return join({chevron(15), chevron(21), stroke({{1.6, 8.6}, {5.4, 8.6}}, 1.4), stroke({{1, 12}, {6.6, 12}}, 1.4),
               stroke({{1.6, 15.4}, {5.4, 15.4}}, 1.4)});
}

QPainterPath polka() {
  QList<QPainterPath> dots;
  for (int i = -2; i <= 2; ++i) {
    const double shift = (i == -1 || i == 1) ? 2.4 : 0;
    for (int j = -3; j <= 3; ++j) {
      const QPointF c(12 + 4.8 * j + shift, 12 + 4.4 * i);
      // The test looks at the dot's centre, so dots reach up to 12.1 from the middle. The rows
      // keep 3, 4, 5, 4 and 3 dots, 19 in all.
      if (std::hypot(c.x() - 12, c.y() - 12) <= 10.2) dots << circle(c.x(), c.y(), 1.9);
    }
  }
  return join(dots);
}

QPainterPath finishFlag() {
  QList<QPainterPath> parts{bar({3.6, 1.6}, {3.6, 22.4}, 1.8),
                            minus(rect(5.4, 2.6, 22, 14.6), rect(6.1, 3.3, 21.3, 13.9))};
  // The 5 by 4 squares fill the flag exactly: 5.4 + 5 * 3.32 = 22 and 2.6 + 4 * 3 = 14.6. Half of
  // them are filled, and the thin frame bounds the open ones at the edge.
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 3; ++j)
      if ((i + j) % 2 == 0) parts << rect(5.4 + 3.32 * i, 2.6 + 3 * j, 5.4 + 3.32 * (i + 1), 2.6 + 3 * (j + 1));
  return join(parts);
}

QPainterPath flammeRouge() {
  return join({rr(1.6, 2.4, 22.4, 4.4, 0.8), bar({2.6, 4}, {2.6, 22}, 1.6), bar({21.4, 4}, {21.4, 22}, 1.6),
               poly({6.4, 5, 17.6, 5, 12, 19.4})});
}

QPainterPath kmMarker() {
  return minus(join({circle(12, 8.6, 6), rect(6, 8.6, 18, 21), rr(4, 20.4, 20, 22.6, 0.6)}),
               join({rect(5, 9.2, 19, 10.4), rr(8.4, 12.6, 15.6, 17.8, 0.8)}));
}

QPainterPath cobbles() {
  QList<QPainterPath> stones;
  for (int i = 0; i <= 2; ++i) {
    const double top = 2.6 + 6.3 * i;
    for (int j = -1; j <= 3; ++j) {
      // Stones are 6.07 wide with joints of 0.9, and the middle row moves back by half a step.
      const double start = 2 + 6.97 * j - (i == 1 ? 3.485 : 0);
      const double left = std::max(start, 2.0);
      const double right = std::min(start + 6.07, 22.0);
      // Drops stones that clipping to 2..22 leaves too narrow or with a negative width. In the
      // middle row j = 0 runs from -1.485 to 4.585, is clipped to 2..4.585 and stays as a part
      // stone.
      if (right - left < 1.5) continue;
      stones << rr(left, top, right, top + 5.4, 1.8);
    }
  }
  return join(stones);
}

QPainterPath hairpins() {
  QList<QPointF> road{{2.4, 22}, {18.6, 20.4}};
  // Each bend starts where the road arrives, for example at 18.05 + 2.35 = 20.4. The end angle
  // sets the side: from pi/2 down to -pi/2 bends right, up to 3 pi/2 bends left. Both angles end
  // at the top of the circle, so swapping them would turn the bend inside out.
  road << arc(18.6, 18.05, 2.35, M_PI / 2, -M_PI / 2, 8) << QPointF(5.6, 15.4)
       << arc(5.6, 13.05, 2.35, M_PI / 2, 3 * M_PI / 2, 8) << QPointF(18.6, 10.7)
       << arc(18.6, 8.35, 2.35, M_PI / 2, -M_PI / 2, 8) << QPointF(7.4, 6);
  return join({stroke(road, 1.9), bar({7.4, 6.4}, {7.4, 1.4}, 0.9), poly({7.8, 1.4, 12, 2.8, 7.8, 4.2})});
}

QPainterPath summit() {
  return minus(join({poly({1.5, 22, 11.6, 6.6, 22.5, 22}), bar({11.6, 7}, {11.6, 1.4}, 0.9),
                     poly({12, 1.4, 17.6, 3.2, 12, 5})}),
               poly({8.6, 11.2, 11.6, 13.4, 14.6, 11.2, 14.9, 11.7, 11.6, 14.4, 8.3, 11.7}));
}

QPainterPath mountains() {
  return poly({1, 20, 8, 7, 12.5, 13.5, 15.5, 9, 23, 20});
}

QPainterPath pennant() {
  return join({bar({4.4, 2.4}, {4.4, 22.4}, 1.6), circle(4.4, 2.4, 1.5), poly({5.2, 4, 21.6, 8.8, 5.2, 13.6})});
}

QPainterPath compass() {
  // The centre hole is cut last so that it goes through both stars.
  return minus(join({starPoly(4, 12, 12, 11, 2.6), starPoly(4, 12, 12, 6.8, 1.8, M_PI / 4), ring(12, 12, 7.8, 1.1)}),
               circle(12, 12, 1.1));
}

}  // namespace

void addRaceBuilders(QHash<QString, Builder>& out) {
  out.insert(QStringLiteral("echelon"), &echelon);
  out.insert(QStringLiteral("sprint"), &sprint);
  out.insert(QStringLiteral("polka"), &polka);
  out.insert(QStringLiteral("finish_flag"), &finishFlag);
  out.insert(QStringLiteral("flamme_rouge"), &flammeRouge);
  out.insert(QStringLiteral("km_marker"), &kmMarker);
  out.insert(QStringLiteral("cobbles"), &cobbles);
  out.insert(QStringLiteral("hairpins"), &hairpins);
  out.insert(QStringLiteral("summit"), &summit);
  out.insert(QStringLiteral("mountains"), &mountains);
  out.insert(QStringLiteral("pennant"), &pennant);
  out.insert(QStringLiteral("compass"), &compass);
}

}  // namespace qor::emblem
