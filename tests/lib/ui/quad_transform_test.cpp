// The perspective mapping onto a quad and the light tint of a colour.
#include "lib/ui/quad_transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

void expectNear(QPointF got, QPointF want) {
  EXPECT_NEAR(got.x(), want.x(), 1e-6) << got.x() << "," << got.y();
  EXPECT_NEAR(got.y(), want.y(), 1e-6) << got.x() << "," << got.y();
}

// The source corners go clockwise from the top left: (0, 0), (w, 0), (w, h), (0, h). A quad given
// in another order would come out turned or mirrored.
TEST(QuadTransformTest, CarriesTheCornersOntoTheQuadInOrder) {
  const std::array<QPointF, 4> quad{QPointF(100, 50), QPointF(500, 80), QPointF(520, 400), QPointF(90, 360)};
  const std::optional<QTransform> t = quadPainterTransform({384, 160}, quad);
  ASSERT_TRUE(t);
  expectNear(t->map(QPointF(0, 0)), quad[0]);
  expectNear(t->map(QPointF(384, 0)), quad[1]);
  expectNear(t->map(QPointF(384, 160)), quad[2]);
  expectNear(t->map(QPointF(0, 160)), quad[3]);
  EXPECT_TRUE(t->isAffine() == false) << "a trapezoid needs the projective part";

  // A source without width has no scale to the quad, so the answer is empty rather than a
  // transform.
  EXPECT_FALSE(quadPainterTransform({0, 160}, quad));
  EXPECT_FALSE(quadPainterTransform({384, 160}, {QPointF(0, 0), QPointF(1, 1), QPointF(2, 2), QPointF(3, 3)}))
      << "a quad without area paints nothing";
  // A quad that is not convex takes the parallelogram of its first edges, with nothing at infinity.
  const std::optional<QTransform> bent =
      quadPainterTransform({100, 100}, {QPointF(0, 0), QPointF(100, 0), QPointF(20, 20), QPointF(0, 100)});
  ASSERT_TRUE(bent);
  EXPECT_TRUE(bent->isAffine());
}

// The wanted numbers are floor + (1 - floor) * channel / brightest, in linear light. For (51, 102,
// 153) the linear channels are about 0.0331, 0.1329 and 0.3185; red is 0.104 of blue, and 0.18 +
// 0.82 * 0.104 gives 0.2652. Black has no brightest channel to divide by and gives plain white, as
// grey does.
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

// A tighter overload for the matrix tests, where the label tells which case of a table failed.
void expectNear(QPointF got, QPointF want, const char* why) {
  EXPECT_NEAR(got.x(), want.x(), 1e-9) << why;
  EXPECT_NEAR(got.y(), want.y(), 1e-9) << why;
}

TEST(QuadMatrixTest, CornersMapOntoCornersForEveryQuadShape) {
  struct Case {
    const char* why;
    QSizeF size;
    std::array<QPointF, 4> quad;
  };
  const Case cases[] = {
      {"unit square", {1, 1}, {QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)}},
      {"rectangle", {644, 540}, {QPointF(10, 20), QPointF(210, 20), QPointF(210, 120), QPointF(10, 120)}},
      {"trapezoid", {268, 151}, {QPointF(40, 10), QPointF(60, 10), QPointF(100, 80), QPointF(0, 80)}},
      {"perspective quad", {84, 20}, {QPointF(100, 300), QPointF(180, 310), QPointF(176, 330), QPointF(98, 322)}},
  };
  for (const Case& c : cases) {
    // The matrix depends on the source size as well as the quad, so the mapped points below are in
    // source units, not in 0 to 1.
    const QuadMatrix m = quadTransform(c.size, c.quad);
    const double w = c.size.width(), h = c.size.height();
    expectNear(mapPoint(m, {0, 0}), c.quad[0], c.why);
    expectNear(mapPoint(m, {w, 0}), c.quad[1], c.why);
    expectNear(mapPoint(m, {w, h}), c.quad[2], c.why);
    expectNear(mapPoint(m, {0, h}), c.quad[3], c.why);
    // The painter's form maps the same way.
    const QTransform t = toTransform(m);
    expectNear(t.map(QPointF(w, h)), c.quad[2], c.why);
    // Agreement at the corners alone would not show that both forms divide by the same projective
    // term, so a point off the corners and off the centre is compared too.
    expectNear(t.map(QPointF(w / 3, h / 4)), mapPoint(m, {w / 3, h / 4}), c.why);
  }
}

TEST(QuadMatrixTest, UnitSquareIsTheIdentityAndRectanglesStayAffine) {
  const QuadMatrix unit = quadTransform({1, 1}, {QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)});
  const QuadMatrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Checked number by number, which also fixes the overall scale: a multiple of this matrix would
  // map points the same way but fail here.
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(unit[std::size_t(i)], identity[std::size_t(i)]) << i;

  // Size 4 x 2 onto 8 x 4 is a plain scale by 2 and a shift by (1, 1).
  const QuadMatrix rect = quadTransform({4, 2}, {QPointF(1, 1), QPointF(9, 1), QPointF(9, 5), QPointF(1, 5)});
  // These two weigh x and y in the projective divisor. With both at zero the divisor is the same
  // at every point, which makes the map affine.
  EXPECT_EQ(rect[3], 0);  // g
  EXPECT_EQ(rect[7], 0);  // h
}

TEST(QuadMatrixTest, TrapezoidSendsTheCentreToTheDiagonalsCrossing) {
  // Symmetric trapezoid: the diagonals cross on the axis, at y = 80 * 20 / (20 + 100).
  const std::array<QPointF, 4> quad{QPointF(40, 0), QPointF(60, 0), QPointF(100, 80), QPointF(0, 80)};
  const QuadMatrix m = quadTransform({10, 10}, quad);
  // A projective map keeps lines straight, so the crossing of the source's diagonals, its centre,
  // must land on the crossing of the quad's: y = 13.33. Averaging the corners would give y = 40
  // instead.
  expectNear(mapPoint(m, {5, 5}), QPointF(50, 80.0 * 20 / 120), "centre");
  // Straight lines stay straight: the source's middle column lands on the axis.
  for (double y : {1.0, 3.0, 7.0}) EXPECT_NEAR(mapPoint(m, {5, y}).x(), 50, 1e-9);
}

// For these quads the projective equations have no usable solution, so the third corner is given
// up and the other three define the map. With the second and third corners equal at (4, 0), for
// example, (10, 10) lands on (4, 3) instead.
TEST(QuadMatrixTest, DegenerateQuadsGiveAFiniteParallelogram) {
  struct Case {
    const char* why;
    std::array<QPointF, 4> quad;
  };
  const Case cases[] = {
      {"three corners on a line", {QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(0, 1)}},
      {"all on one line", {QPointF(0, 0), QPointF(1, 1), QPointF(2, 2), QPointF(3, 3)}},
      {"one point", {QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)}},
      {"second and third equal", {QPointF(0, 0), QPointF(4, 0), QPointF(4, 0), QPointF(0, 3)}},
  };
  for (const Case& c : cases) {
    const QuadMatrix m = quadTransform({10, 10}, c.quad);
    // Finite numbers come first: a NaN or infinity would spread into every point mapped with the
    // matrix.
    for (double v : m) EXPECT_TRUE(std::isfinite(v)) << c.why;
    EXPECT_EQ(m[3], 0) << c.why;
    EXPECT_EQ(m[7], 0) << c.why;
    // The parallelogram keeps the first, second and fourth corners.
    expectNear(mapPoint(m, {0, 0}), c.quad[0], c.why);
    expectNear(mapPoint(m, {10, 0}), c.quad[1], c.why);
    expectNear(mapPoint(m, {0, 10}), c.quad[3], c.why);
  }
  // A size without area maps that axis onto the first corner, never to infinity.
  const QuadMatrix flat = quadTransform({0, 10}, {QPointF(0, 0), QPointF(4, 0), QPointF(4, 3), QPointF(0, 3)});
  for (double v : flat) EXPECT_TRUE(std::isfinite(v));
  // With zero width x has no effect, so 7 is as good as any other x, and y = 10 reaches the fourth
  // corner, (0, 3).
  expectNear(mapPoint(flat, {7, 10}), QPointF(0, 3), "zero width");
}

}  // namespace
}  // namespace qor
