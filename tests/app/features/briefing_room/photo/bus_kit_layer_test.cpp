// The team's jersey in photoreal plates: the texture's scale steps, its
// cache per identity and scale, the jersey shader's inputs, and a folder
// without plates.
#include "app/features/briefing_room/scene/bus_kit_layer.h"

#include "app/core/photoreal/photoreal_jersey_shader.h"
#include "tests/app/features/briefing_room/photo/photo_test_support.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class BusKitLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerPhotorealJerseyProgram();
    plates = generatedPlates(QStringLiteral("desktop"));
    ASSERT_TRUE(plates && plates->kitDir());
  }
  std::shared_ptr<PhotoPlates> plates;
};

TEST(BusKitScaleTest, ScaleStepsInHalves) {
  struct Case {
    double ratio;
    double width;
    double scale;
  };
  for (const Case& c : {Case{2, 600, 2.5}, Case{2, 610, 2.5}, Case{2, 1000, 4.0}, Case{1, 480, 1.5}, Case{2, 2000, 5.0},
                        Case{1, 72, 1.5}, Case{1, 900, 2.0}}) {
    EXPECT_DOUBLE_EQ(BusKitLayer::textureScale(c.ratio, c.width), c.scale) << c.ratio << " x " << c.width;
  }
}

// Loads the set's kit plates, paints the kit once per identity and scale,
// repaints for a new look, and draws the jersey inside its rectangle.
TEST_F(BusKitLayerTest, LoadsPaintsOncePerLookAndDraws) {
  BusKitLayer layer(*plates->kitDir(), photoTeam(), 0.8);
  layer.resize(72, 90);
  ASSERT_TRUE(waitUntil([&] { return layer.ready(); }, 20000));

  const QImage first = layer.texture(2.5);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(layer.texture(2.5).cacheKey(), first.cacheKey());
  EXPECT_EQ(layer.texturesPainted(), 1);
  EXPECT_TRUE(layer.cachedKey().endsWith(QStringLiteral("|2.5")));
  EXPECT_NE(layer.texture(3).cacheKey(), first.cacheKey());
  EXPECT_EQ(layer.texturesPainted(), 2);

  // The same look again: no repaint; new kit colours: a new texture.
  layer.set(*plates->kitDir(), photoTeam(), 0.8);
  layer.texture(3);
  EXPECT_EQ(layer.texturesPainted(), 2);
  layer.set(*plates->kitDir(), photoTeam(QStringLiteral("#0B6E4F"), QStringLiteral("#FFD23F")), 0.8);
  layer.texture(3);
  EXPECT_EQ(layer.texturesPainted(), 3);

  const std::optional<BusKitPainter> kit = layer.painter();
  ASSERT_TRUE(kit);
  FragmentShader shader(kit->program);
  kit->configure(shader, QSizeF(72, 90));
  const PhotorealPlates& pl = *kit->plates;
  const double want[16] = {72,
                           90,
                           pl.size.width(),
                           pl.size.height(),
                           1 / pl.diffuseScale,
                           1 / pl.sheenScale,
                           pl.exposure * 0.8,
                           0.35,
                           0,
                           0,
                           0.86,
                           0,
                           1,
                           1,
                           0,
                           0};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(shader.floatUniform(i), float(want[i])) << "float " << i;
  EXPECT_EQ(shader.imageSampler(2)->size(), kit->texture.size());

  // Another light repaints; the same texture and plates do not.
  BusKitPainter brighter = *kit;
  EXPECT_FALSE(brighter.shouldRepaint(*kit));
  brighter.light = 1;
  EXPECT_TRUE(brighter.shouldRepaint(*kit));

  QImage picture(72, 90, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  layer.render(&picture);
  int covered = 0;
  for (int y = 0; y < 90; y += 3)
    for (int x = 0; x < 72; x += 3) covered += qAlpha(picture.pixel(x, y)) > 128;
  EXPECT_GT(covered, 40) << "the jersey is drawn";
}

TEST_F(BusKitLayerTest, AFolderWithoutPlatesStaysEmpty) {
  BusKitLayer layer(QStringLiteral("assets/briefing_bus/desktop/no_kit"), photoTeam(), 1);
  layer.resize(72, 90);
  // Let the load run out.
  for (int i = 0; i < 20; ++i) pumpEvents();
  EXPECT_FALSE(layer.ready());
  EXPECT_FALSE(layer.painter());
  EXPECT_EQ(layer.texturesPainted(), 0);
  // Moving to the set's folder loads it.
  layer.set(*plates->kitDir(), photoTeam(), 1);
  EXPECT_TRUE(waitUntil([&] { return layer.ready(); }, 20000));
}

TEST(BusKitTextureTest, PaintsWithAndWithoutADesignedCrest) {
  const TeamIdentity designed = photoTeam();
  const QImage a = paintBusKitTexture(designed, QStringLiteral("Inter"), 1.5);
  EXPECT_FALSE(a.isNull());
  EXPECT_EQ(a.format(), QImage::Format_RGBA8888);
  EXPECT_NE(busKitIdentityKey(designed), busKitIdentityKey(photoTeam(QStringLiteral("#FFFFFF"))));
  const TeamIdentity plain = TeamIdentity::fallback(QStringLiteral("Plain Team"));
  EXPECT_FALSE(paintBusKitTexture(plain, QStringLiteral("Inter"), 1.5).isNull());
}

}  // namespace
}  // namespace qor::test
