/*
 * Renders small images with FragmentShader and compares single bytes with values worked out by
 * hand. A FragmentProgram holds a pixel function and perhaps a row function; a shader adds
 * uniforms and image samplers, and render() or paint() runs it. The tests also cover sampling, the
 * registry of programs by asset path and errors thrown inside a program.
 */
#include "lib/ui/shader/fragment_shader.h"

#include "lib/base/error.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>

namespace qor {
namespace {

TEST(FragmentShaderTest, RunsTheFunctionForEveryPixelWithItsInputs) {
  FragmentProgram program("test/gradient.frag", [](const FragmentInput& in) {
    // fragCoord points at the pixel's centre, so the first column has x = 0.5.
    const float u = float(in.fragCoord.x() / in.size.width());
    return FragmentColor{u, in.shader.floatUniform(0), 0, 0.5f};
  });
  FragmentShader shader(program);
  shader.setFloat(0, 1.0f);
  const QImage image = shader.render(QSize(40, 37));  // more than one band, a ragged last band
  ASSERT_EQ(image.size(), QSize(40, 37));
  ASSERT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
  // The leftmost pixel of the bottom row, as R, G, B, A bytes. Red is 0.5 / 40 * 0.5 * 255 = 1.6,
  // rounded to 2.
  const uchar* first = image.constScanLine(36);
  EXPECT_EQ(first[3], 128);  // alpha
  EXPECT_EQ(first[1], 128);  // green 1.0, premultiplied by 0.5
  EXPECT_EQ(first[0], 2);    // u = 0.5 / 40, premultiplied
  // The rightmost pixel of the top row: 39.5 / 40 * 0.5 * 255 = 125.9, rounded to 126.
  const uchar* last = image.constScanLine(0) + 4 * 39;
  EXPECT_EQ(last[0], 126);  // u = 39.5 / 40
}

TEST(FragmentShaderTest, AProgramWithARowFormIsRenderedRowByRow) {
  // Atomic, so the counts hold even if rows are rendered on several threads.
  std::atomic<int> rows = 0;
  std::atomic<int> pixels = 0;
  FragmentProgram program(
      "test/rows.frag",
      [&pixels](const FragmentInput&) {
        ++pixels;
        return FragmentColor{};
      },
      [&rows](const FragmentRow& row) {
        ++rows;
        const QImage* texture = row.shader.imageSampler(0);
        for (int x = 0; x < row.width; ++x) {
          // A row function gets whole-number positions and adds the half pixel itself.
          const float u = float((x + 0.5) / row.size.width());
          const float v = float((row.y + 0.5) / row.size.height());
          row.out[x] = {u, v, texture ? texture->constBits()[0] / 255.0f : 0.0f, 1.0f};
        }
      });
  FragmentShader shader(program);
  // Given as ARGB32 to show the conversion: as RGBA the first byte is red, 10, which the row
  // function reads and px[2] gets back.
  QImage texture(1, 1, QImage::Format_ARGB32);
  texture.fill(qRgb(10, 20, 30));
  shader.setImageSampler(0, texture);
  ASSERT_NE(shader.imageSampler(0), nullptr);
  EXPECT_EQ(shader.imageSampler(0)->format(), QImage::Format_RGBA8888) << "read in place as RGBA bytes";
  EXPECT_EQ(shader.imageSampler(1), nullptr);
  // Setting a null image leaves the slot empty, as if never set.
  shader.setImageSampler(2, QImage());
  EXPECT_EQ(shader.imageSampler(2), nullptr);

  const QImage image = shader.render(QSize(40, 37));
  EXPECT_EQ(rows, 37);
  EXPECT_EQ(pixels, 0) << "the row form stands in for the pixel function";
  const uchar* px = image.constScanLine(36) + 4 * 39;
  EXPECT_EQ(px[0], 252);  // u = 39.5 / 40
  EXPECT_EQ(px[1], 252);  // v = 36.5 / 37
  EXPECT_EQ(px[2], 10);
  EXPECT_EQ(px[3], 255);
}

TEST(FragmentShaderTest, SamplersReadTheNearestPixel) {
  QImage texture(2, 1, QImage::Format_RGBA8888);
  texture.setPixelColor(0, 0, Qt::red);
  texture.setPixelColor(1, 0, Qt::blue);
  FragmentShader shader(FragmentProgram("t", [](const FragmentInput&) { return FragmentColor{}; }));
  shader.setImageSampler(0, texture);
  // On a texture two pixels wide, 0.2 * 2 = 0.4 falls in pixel 0 and 0.9 * 2 = 1.8 in pixel 1.
  EXPECT_EQ(shader.sample(0, QPointF(0.2, 0.5)).r, 1.0f);
  EXPECT_EQ(shader.sample(0, QPointF(0.9, 0.5)).b, 1.0f);
  EXPECT_EQ(shader.sample(0, QPointF(7, -3)).b, 1.0f);  // clamped
  // Nothing was set in slot 1, so sampling it gives a transparent colour.
  EXPECT_EQ(shader.sample(1, QPointF(0.5, 0.5)).a, 0.0f);
}

TEST(FragmentShaderTest, ProgramsLoadByAssetPathAndFailuresPassOn) {
  EXPECT_THROW(FragmentProgram::fromAsset("shaders/none.frag"), Error);
  FragmentProgram::registerAsset("shaders/boom.frag", [](const FragmentInput&) -> FragmentColor {
    throw Error(QStringLiteral("Exception"), QStringLiteral("boom"));
  });
  FragmentShader shader(FragmentProgram::fromAsset("shaders/boom.frag"));
  // The error thrown in the pixel function must reach the caller of render().
  EXPECT_THROW(shader.render(QSize(64, 64)), Error);
  // The registry outlives the test, so the entry is taken out again.
  FragmentProgram::unregisterAsset("shaders/boom.frag");
  EXPECT_THROW(FragmentProgram::fromAsset("shaders/boom.frag"), Error);
}

TEST(FragmentShaderTest, PaintDrawsTheRectangle) {
  FragmentShader shader(FragmentProgram("t", [](const FragmentInput&) { return FragmentColor{1, 1, 1, 1}; }));
  QImage target(8, 8, QImage::Format_RGBA8888_Premultiplied);
  target.fill(Qt::transparent);
  {
    // The block ends the painter before the target's pixels are read.
    QPainter p(&target);
    shader.paint(p, QRectF(2, 2, 4, 4));
  }
  // The rectangle covers pixels 2 to 5 each way, so (3, 3) is painted and (0, 0) stays clear.
  EXPECT_EQ(qAlpha(target.pixel(3, 3)), 255);
  EXPECT_EQ(qAlpha(target.pixel(0, 0)), 0);
}

}  // namespace
}  // namespace qor
