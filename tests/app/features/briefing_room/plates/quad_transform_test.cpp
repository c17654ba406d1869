/*
 * Checks the 4x4 matrix that lays a flat rectangle onto four corners, and the depth grid sampled
 * from an image. quadTransform() builds the matrix from a size and a quad, mapPoint() applies it,
 * and toTransform() turns it into a QTransform; the tests push known points through and compare.
 * The depth tests fill a 120 by 75 grid, from values or from an image, and read it back by cell,
 * point or quad.
 */
#include "app/features/briefing_room/scene/quad_transform.h"

#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

using bus::mapPoint;
using bus::QuadMatrix;
using bus::quadTransform;
using bus::toTransform;

void expectNear(QPointF got, QPointF want, const char* why) {
  EXPECT_NEAR(got.x(), want.x(), 1e-9) << why;
  EXPECT_NEAR(got.y(), want.y(), 1e-9) << why;
}

// The source corners run (0, 0), (w, 0), (w, h), (0, h), and the quad must list its points in that
// same order, or the picture comes out turned or mirrored.
TEST(QuadTransformTest, CornersMapOntoCornersForEveryQuadShape) {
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
    const QuadMatrix m = quadTransform(c.size, c.quad);
    const double w = c.size.width(), h = c.size.height();
    expectNear(mapPoint(m, {0, 0}), c.quad[0], c.why);
    expectNear(mapPoint(m, {w, 0}), c.quad[1], c.why);
    expectNear(mapPoint(m, {w, h}), c.quad[2], c.why);
    expectNear(mapPoint(m, {0, h}), c.quad[3], c.why);
    // The painter's form maps the same way.
    const QTransform t = toTransform(m);
    expectNear(t.map(QPointF(w, h)), c.quad[2], c.why);
    // A point inside is compared as well, since two maps can agree on the corners and still differ
    // between them.
    expectNear(t.map(QPointF(w / 3, h / 4)), mapPoint(m, {w / 3, h / 4}), c.why);
  }
}

TEST(QuadTransformTest, UnitSquareIsTheIdentityAndRectanglesStayAffine) {
  const QuadMatrix unit = quadTransform({1, 1}, {QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)});
  const QuadMatrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(unit[std::size_t(i)], identity[std::size_t(i)]) << i;

  const QuadMatrix rect = quadTransform({4, 2}, {QPointF(1, 1), QPointF(9, 1), QPointF(9, 5), QPointF(1, 5)});
  // g and h make the divisor change across the picture. At 0 the map stays affine, here a scaling
  // by 2 and then a shift by (1, 1).
  EXPECT_EQ(rect[3], 0);  // g
  EXPECT_EQ(rect[7], 0);  // h
}

TEST(QuadTransformTest, TrapezoidSendsTheCentreToTheDiagonalsCrossing) {
  // Symmetric trapezoid: the diagonals cross on the axis, at y = 80 * 20 / (20 + 100).
  const std::array<QPointF, 4> quad{QPointF(40, 0), QPointF(60, 0), QPointF(100, 80), QPointF(0, 80)};
  const QuadMatrix m = quadTransform({10, 10}, quad);
  // The diagonals cut the height in the ratio of the parallel sides, 20 to 100, so the crossing
  // lies a sixth of the way down 80, at about 13.3 and not at the halfway 40.
  expectNear(mapPoint(m, {5, 5}), QPointF(50, 80.0 * 20 / 120), "centre");
  // Straight lines stay straight: the source's middle column lands on the axis.
  for (double y : {1.0, 3.0, 7.0}) EXPECT_NEAR(mapPoint(m, {5, y}).x(), 50, 1e-9);
}

TEST(QuadTransformTest, DegenerateQuadsGiveAFiniteParallelogram) {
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
    // The fallback gives up the third corner: with second and third equal, (10, 10) lands on (4,
    // 0) + (0, 3) = (4, 3), not on the given (4, 0).
    const QuadMatrix m = quadTransform({10, 10}, c.quad);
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
  expectNear(mapPoint(flat, {7, 10}), QPointF(0, 3), "zero width");
}

std::shared_ptr<const PlateDepth> gradient() {
  // Cell (x, y) holds x / 119 * 0.5 + y / 74 * 0.5.
  std::vector<float> v(9000);
  // The grid is stored row by row, 120 cells to a row, so the values rise from 0 in the first cell
  // to 1 in the last.
  for (int y = 0; y < 75; ++y)
    for (int x = 0; x < 120; ++x) v[std::size_t(y * 120 + x)] = float(x / 119.0 * 0.5 + y / 74.0 * 0.5);
  return PlateDepth::fromValues(std::move(v));
}

TEST(PlateDepthTest, SamplesTheRedChannelByNearestRowAndColumn) {
  // Red equals the source column, as x stays below 256, while green and blue are constant, so a
  // wrong channel or column shows in the value. Cell 1 reads column round(2.008) = 2 and expects 2
  // / 255.
  QImage image(240, 150, QImage::Format_RGBA8888);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 240; ++x) image.setPixelColor(x, y, QColor(x % 256, 0, 200));
  const auto depth = test::run(PlateDepth::fromImage(image));
  ASSERT_TRUE(depth);
  EXPECT_EQ(depth->values().size(), 9000u);
  // Column j reads source column round(j / 119 * 239).
  EXPECT_FLOAT_EQ(depth->values()[1], float(std::lround(239.0 / 119) / 255.0));
  EXPECT_FLOAT_EQ(depth->values()[119], 239 / 255.0f);

  // A source narrower than the grid is repeated: all 120 cells of a row read its single column.
  // Row 37 maps to 37 / 74 * 2 = 1, whose red gives 51 / 255 = 0.2.
  QImage column(1, 3, QImage::Format_RGBA8888);
  column.setPixelColor(0, 0, QColor(255, 0, 0));
  column.setPixelColor(0, 1, QColor(51, 0, 0));
  column.setPixelColor(0, 2, QColor(0, 0, 0));
  const auto thin = PlateDepth::sample(column);
  ASSERT_TRUE(thin);
  for (int x = 0; x < 120; ++x) {
    EXPECT_FLOAT_EQ(thin->values()[std::size_t(x)], 1.0f);
    EXPECT_FLOAT_EQ(thin->values()[std::size_t(37 * 120 + x)], 0.2f);  // row 37 reads source row 1
  }
  EXPECT_FALSE(test::run(PlateDepth::fromImage(QImage())));
}

TEST(PlateDepthTest, AtClampsAndOfQuadTakesTheMedianOfItsInnerSamples) {
  const auto depth = gradient();
  ASSERT_TRUE(depth);
  // (1.2, -0.5) is pulled back to (1, 0), the last cell of the first row, which holds 0.5.
  EXPECT_DOUBLE_EQ(depth->at({1.2, -0.5}), depth->values()[119]);
  EXPECT_DOUBLE_EQ(depth->at({0, 0}), 0);
  EXPECT_NEAR(depth->at({1, 1}), 1, 1e-6);

  // A field that is 0.9 in the corners' columns and 0.3 / 0.31 inside: the
  // corners themselves are never sampled.
  std::vector<float> v(9000, 0.9f);
  for (int y = 0; y < 75; ++y)
    for (int x = 30; x < 90; ++x) v[std::size_t(y * 120 + x)] = x < 60 ? 0.3f : 0.31f;
  const auto field = PlateDepth::fromValues(v);
  // Centre (0.5, 0.5) lies in the 0.31 half; the midpoints fall two on each side.
  const double z = field->ofQuad({QPointF(0.1, 0.2), QPointF(0.9, 0.2), QPointF(0.9, 0.8), QPointF(0.1, 0.8)});
  // Three samples hold 0.31 and two hold 0.3, so the third of the five in sorted order is 0.31.
  EXPECT_FLOAT_EQ(float(z), 0.31f);
  EXPECT_DOUBLE_EQ(field->ofQuad({}), PlateDepth::kReferenceDepth);
  EXPECT_FALSE(PlateDepth::fromValues(std::vector<float>(10)));
}

}  // namespace
}  // namespace qor
