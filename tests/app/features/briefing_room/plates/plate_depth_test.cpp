#include "app/features/briefing_room/scene/plate_depth.h"

#include "tests/support/harness/test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

std::shared_ptr<const PlateDepth> gradient() {
  // Cell (x, y) holds x / 119 * 0.5 + y / 74 * 0.5.
  std::vector<float> v(9000);
  for (int y = 0; y < 75; ++y)
    for (int x = 0; x < 120; ++x) v[std::size_t(y * 120 + x)] = float(x / 119.0 * 0.5 + y / 74.0 * 0.5);
  return PlateDepth::fromValues(std::move(v));
}

TEST(PlateDepthTest, SamplesTheRedChannelByNearestRowAndColumn) {
  QImage image(240, 150, QImage::Format_RGBA8888);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 240; ++x) image.setPixelColor(x, y, QColor(x % 256, 0, 200));
  const auto depth = test::run(PlateDepth::fromImage(image));
  ASSERT_TRUE(depth);
  EXPECT_EQ(depth->values().size(), 9000u);
  // Column j reads source column round(j / 119 * 239).
  EXPECT_FLOAT_EQ(depth->values()[1], float(std::lround(239.0 / 119) / 255.0));
  EXPECT_FLOAT_EQ(depth->values()[119], 239 / 255.0f);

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
  EXPECT_FLOAT_EQ(float(z), 0.31f);
  EXPECT_DOUBLE_EQ(field->ofQuad({}), PlateDepth::kReferenceDepth);
  EXPECT_FALSE(PlateDepth::fromValues(std::vector<float>(10)));
}

}  // namespace
}  // namespace qor
