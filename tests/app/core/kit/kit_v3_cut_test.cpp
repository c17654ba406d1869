/*
 * Checks the fixed outlines of the jersey parts against literal coordinates in one design frame,
 * whose centre line is x = 120. endpoints() reduces a path to the points it passes through and
 * expectPoints() compares them in drawing order, so a test pins both the corners and the direction
 * of travel. The bulge of a curve is checked separately, by asking whether chosen points lie
 * inside the path.
 */
#include "app/core/kit/v3/kit_v3_cut.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

// The points a path passes through: its moves, line ends and curve ends.
// Qt keeps quadratic curves as cubics, whose ends stay the given points.
QList<QPointF> endpoints(const QPainterPath& path) {
  QList<QPointF> out;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    // A curve takes three elements: its first control point, then the second control and the end
    // point. The end is therefore at i + 2, and the two extra elements are skipped so that they
    // are not taken for corners.
    if (e.isCurveTo()) {
      out << QPointF(path.elementAt(i + 2));
      i += 2;
    } else {
      out << QPointF(e);
    }
  }
  return out;
}

void expectPoints(const QList<QPointF>& got, const QList<QPointF>& want, double tolerance = 1e-9) {
  // A path may have more points than are listed; just the leading ones are compared. On failure
  // the assertion leaves this helper before the loop can index past the end of got.
  ASSERT_GE(got.size(), want.size());
  for (qsizetype i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x(), want[i].x(), tolerance) << "point " << i;
    EXPECT_NEAR(got[i].y(), want[i].y(), tolerance) << "point " << i;
  }
}

TEST(KitV3Cut, SilhouetteRunsThroughTheKeyPointsAndIsBuiltOncePerSide) {
  EXPECT_EQ(&KitV3Cut::silhouette(KitSide::front), &KitV3Cut::silhouette(KitSide::front));
  EXPECT_EQ(&KitV3Cut::silhouette(KitSide::back), &KitV3Cut::silhouette(KitSide::back));
  for (KitSide side : {KitSide::front, KitSide::back}) {
    // The expected hem corners follow hemY, so this loop alone would accept a different hem
    // height. The fixed values 234 and 240 are checked after it.
    const double h = KitV3Cut::hemY(side);
    const QPainterPath& p = KitV3Cut::silhouette(side);
    expectPoints(endpoints(p), {{95, 32},
                                {48, 46},
                                {8, 114},
                                {40, 134},
                                {56, 102},
                                {61, 196},
                                {58, h},
                                {182, h},
                                {179, 196},
                                {184, 102},
                                {200, 134},
                                {232, 114},
                                {192, 46},
                                {145, 32},
                                {95, 32}});
    EXPECT_TRUE(p.contains(QPointF(120, 130)));
    EXPECT_TRUE(p.contains(QPointF(120, h + 2)));  // the hem bows down below its corners
    EXPECT_FALSE(p.contains(QPointF(120, h + 4)));
    EXPECT_FALSE(p.contains(QPointF(120, 20)));
    EXPECT_FALSE(p.contains(QPointF(30, 150)));
  }
  EXPECT_EQ(KitV3Cut::hemY(KitSide::front), 234);
  EXPECT_EQ(KitV3Cut::hemY(KitSide::back), 240);
  // The neckline's curve from (145, 32) back to the neck point: its first
  // cubic control is two thirds of the way to the quadratic control (120, 40)
  // on the front and (120, 35) on the back.
  for (auto [side, control] : {std::pair{KitSide::front, 40.0}, std::pair{KitSide::back, 35.0}}) {
    const QPainterPath& p = KitV3Cut::silhouette(side);
    int last = -1;
    for (int i = 0; i < p.elementCount(); ++i)
      if (p.elementAt(i).isCurveTo()) last = i;
    ASSERT_GE(last, 0);
    // The curve starts at y = 32, so this is 32 + 2/3 * 8 = 37.33 on the front and 32 + 2/3 * 3 =
    // 34 on the back.
    EXPECT_NEAR(p.elementAt(last).y, 32 + 2.0 / 3 * (control - 32), 1e-9);
  }
}

TEST(KitV3Cut, CollarsAndTheInsideOfTheNeck) {
  expectPoints(endpoints(KitV3Cut::collar(KitSide::front)), {{94, 32}, {98, 13}, {142, 13}, {146, 32}, {94, 32}});
  expectPoints(endpoints(KitV3Cut::collar(KitSide::back)), {{94, 33}, {98, 19}, {142, 19}, {146, 33}, {94, 33}});
  expectPoints(endpoints(KitV3Cut::collarInside()), {{98, 13.5}, {142, 13.5}, {98, 13.5}});
  EXPECT_TRUE(KitV3Cut::collar(KitSide::front).contains(QPointF(120, 25)));
  // This point lies above y = 13.5, the height of both ends, so it is inside only if the shape
  // bows upwards there.
  EXPECT_TRUE(KitV3Cut::collarInside().contains(QPointF(120, 12)));
}

TEST(KitV3Cut, RaglansAreMirrorImages) {
  expectPoints(endpoints(KitV3Cut::raglan(true)), {{94, 30}, {48, 46}, {8, 114}, {40, 134}, {56, 102}, {98, 34}});
  expectPoints(endpoints(KitV3Cut::raglan(false)),
               {{146, 30}, {192, 46}, {232, 114}, {200, 134}, {184, 102}, {142, 34}});
  expectPoints(endpoints(KitV3Cut::raglanSeam(true)), {{98, 34}, {56, 102}});
  expectPoints(endpoints(KitV3Cut::raglanSeam(false)), {{142, 34}, {184, 102}});
  // Mirroring is about x = 120: 240 - 8 = 232, with y unchanged.
  EXPECT_EQ(KitV3Cut::mirrored(QPointF(8, 114)), QPointF(232, 114));
}

TEST(KitV3Cut, CuffBandCornersStraddleTheCuffLine) {
  // The cuff line runs from (8, 114) to (40, 134). The band goes 8 past each end of it and reaches
  // 6 to the outer side and 9 towards the shoulder, 15 in total. The expected corners are rounded
  // to three decimals, hence the wider tolerance.
  expectPoints(endpoints(KitV3Cut::cuffBand(true)),
               {{-1.964, 114.848}, {43.604, 143.328}, {51.554, 130.608}, {5.986, 102.128}}, 0.0005);
  expectPoints(endpoints(KitV3Cut::cuffBand(false)),
               {{241.964, 114.848}, {196.396, 143.328}, {188.446, 130.608}, {234.014, 102.128}}, 0.0005);
  // 15 deep across, 32 + 16 along.
  const QList<QPointF> c = endpoints(KitV3Cut::cuffBand(true));
  EXPECT_NEAR(std::hypot(c[3].x() - c[0].x(), c[3].y() - c[0].y()), 15, 1e-9);
  EXPECT_NEAR(std::hypot(c[1].x() - c[0].x(), c[1].y() - c[0].y()), std::hypot(32, 20) + 16, 1e-9);
}

TEST(KitV3Cut, SideSeamsEndOneUnitAboveTheHem) {
  for (auto [side, end] : {std::pair{KitSide::front, 233.0}, std::pair{KitSide::back, 239.0}}) {
    expectPoints(endpoints(KitV3Cut::sideSeam(true, side)), {{64, 112}, {70, end}});
    expectPoints(endpoints(KitV3Cut::sideSeam(false, side)), {{176, 112}, {170, end}});
  }
}

}  // namespace
}  // namespace qor
