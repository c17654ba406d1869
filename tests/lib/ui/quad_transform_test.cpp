// The perspective mapping onto a quad and the light tint of a colour.
#include "lib/ui/quad_transform.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

void expectNear(QPointF got, QPointF want) {
  EXPECT_NEAR(got.x(), want.x(), 1e-6) << got.x() << "," << got.y();
  EXPECT_NEAR(got.y(), want.y(), 1e-6) << got.x() << "," << got.y();
}

TEST(QuadTransformTest, CarriesTheCornersOntoTheQuadInOrder) {
  const std::array<QPointF, 4> quad{QPointF(100, 50), QPointF(500, 80), QPointF(520, 400), QPointF(90, 360)};
  const std::optional<QTransform> t = quadTransform({384, 160}, quad);
  ASSERT_TRUE(t);
  expectNear(t->map(QPointF(0, 0)), quad[0]);
  expectNear(t->map(QPointF(384, 0)), quad[1]);
  expectNear(t->map(QPointF(384, 160)), quad[2]);
  expectNear(t->map(QPointF(0, 160)), quad[3]);
  EXPECT_TRUE(t->isAffine() == false) << "a trapezoid needs the projective part";

  EXPECT_FALSE(quadTransform({0, 160}, quad));
  EXPECT_FALSE(quadTransform({384, 160}, {QPointF(0, 0), QPointF(1, 1), QPointF(2, 2), QPointF(3, 3)}));
}

TEST(LinearTintTest, BrightestChannelIsOneAndNoneBelowTheFloor) {
  const struct {
    QColor colour;
    double floor;
    std::array<double, 3> want;
  } cases[] = {
      {QColor(255, 0, 0), 0.42, {1, 0.42, 0.42}},
      {QColor(51, 102, 153), 0.18, {0.2652, 0.5220, 1}},
      {QColor(0, 0, 0), 0.25, {1, 1, 1}},
      {QColor(128, 128, 128), 0.12, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    const std::array<double, 3> got = linearTint(c.colour, c.floor);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(got[size_t(i)], c.want[size_t(i)], 1e-4) << c.colour.name().toStdString() << " " << i;
  }
}

}  // namespace
}  // namespace qor
