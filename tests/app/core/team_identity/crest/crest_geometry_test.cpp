/*
 * Compares the crest layout functions with rectangles worked out by hand. The cases run from the
 * emblem's box, through the outline and field paths, to the split of an emblem box between two
 * charges. Sizes such as 100 by 50 show which measures follow the shorter side and which stretch
 * with the rectangle.
 */
#include "app/core/team_identity/crest/crest_geometry.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Allows 1e-9 per component, because products such as 0.6 * 72 are not exact in floating point.
void expectRect(const QRectF& got, const QRectF& want) {
  EXPECT_NEAR(got.x(), want.x(), 1e-9);
  EXPECT_NEAR(got.y(), want.y(), 1e-9);
  EXPECT_NEAR(got.width(), want.width(), 1e-9);
  EXPECT_NEAR(got.height(), want.height(), 1e-9);
}

TEST(CrestGeometry, EmblemBoxesScaleWithTheShorterSideAndMakeRoomForTheRibbon) {
  expectRect(crestEmblemBox(CrestShape::circle, {72, 72}, false), QRectF(36 - 21.6, 36 - 21.6, 43.2, 43.2));
  // With the ribbon the box shrinks from 0.6 to 0.48 of the side (34.56 of 72) and its centre
  // rises from 36 to 30.24, which is 0.42 * 72.
  expectRect(crestEmblemBox(CrestShape::circle, {72, 72}, true), QRectF(36 - 17.28, 30.24 - 17.28, 34.56, 34.56));
  // The shorter side is 50, so the width is 0.6 * 50 = 30; scaling by the longer side would give
  // 60.
  EXPECT_NEAR(crestEmblemBox(CrestShape::circle, {100, 50}, false).width(), 30, 1e-9);
  // The pennant's charges sit in the broad end of the triangle.
  EXPECT_NEAR(crestEmblemBox(CrestShape::pennant, {100, 100}, false).center().x(), 30, 1e-9);
}

TEST(CrestGeometry, OutlinesStretchWithTheRectangleAndTheRoundelKeepsItsRing) {
  const QList<CrestShape> shapes = serverCrestShapes();
  ASSERT_EQ(shapes.size(), 12);
  for (CrestShape shape : shapes) {
    const QRectF bounds = crestShapePath(shape, {100, 50}).boundingRect();
    EXPECT_NEAR(bounds.height(), 50, 1e-6) << int(shape);
    // Shapes may be narrower than the rectangle, but not below 84 of its 100 units, while the
    // height is filled completely.
    EXPECT_GE(bounds.width(), 84 - 1e-6) << int(shape);
    EXPECT_LE(bounds.right(), 100 + 1e-6) << int(shape);
  }
  // The roundel's inner disc is inset by 0.16 of the shorter side.
  const QRectF inner = crestFieldPath(CrestShape::roundel, {100, 50}).boundingRect();
  // The inset is 0.16 * 50 = 8 on each edge, leaving 100 - 16 = 84 by 50 - 16 = 34.
  expectRect(inner, QRectF(8, 8, 84, 34));
  EXPECT_EQ(crestFieldPath(CrestShape::shield, {72, 72}), crestShapePath(CrestShape::shield, {72, 72}));
  // A banner hangs with its notch at the bottom centre.
  const QPainterPath banner = crestShapePath(CrestShape::banner, {100, 100});
  EXPECT_FALSE(banner.contains(QPointF(50, 90)));
  EXPECT_TRUE(banner.contains(QPointF(20, 90)));
}

TEST(CrestGeometry, ChargeBoxesShareTheEmblemBox) {
  const QRectF box(0, 0, 100, 100);
  const struct {
    CrestArrangement arrangement;
    QRectF first;
    std::optional<QRectF> second;
  } cases[] = {
      {CrestArrangement::single, box, std::nullopt},
      {CrestArrangement::pair, QRectF(23 - 28, 50 - 28, 56, 56), QRectF(77 - 28, 50 - 28, 56, 56)},
      {CrestArrangement::stacked, QRectF(50 - 27, 24 - 27, 54, 54), QRectF(50 - 27, 76 - 27, 54, 54)},
      {CrestArrangement::chief, QRectF(50 - 35, 65 - 35, 70, 70), QRectF(50 - 18, 16 - 18, 36, 36)},
      {CrestArrangement::canton, QRectF(60 - 40, 60 - 40, 80, 80), QRectF(16 - 19, 16 - 19, 38, 38)},
  };
  for (const auto& c : cases) {
    const CrestChargeBoxes boxes = crestChargeBoxes(c.arrangement, box);
    expectRect(boxes.first, c.first);
    // ASSERT rather than EXPECT: a missing second box must end the test before the next line
    // dereferences it.
    ASSERT_EQ(boxes.second.has_value(), c.second.has_value()) << int(c.arrangement);
    if (c.second) expectRect(*boxes.second, *c.second);
  }
}

}  // namespace
}  // namespace qor
