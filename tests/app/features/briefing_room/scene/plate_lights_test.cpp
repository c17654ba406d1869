// The light levels of the photo plates: time of day, blending and weather.
#include "app/features/briefing_room/scene/plate_lights.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(BusPlateLightsTest, TimeOfDayTurnsOnTheMinute) {
  struct Case {
    QTime time;
    const char* word;
  };
  for (const Case& c : {Case{QTime(6, 59, 59), "night"}, Case{QTime(7, 0), "day"}, Case{QTime(16, 59, 59), "day"},
                        Case{QTime(17, 0), "dusk"}, Case{QTime(19, 59), "dusk"}, Case{QTime(20, 0), "night"},
                        Case{QTime(0, 0), "night"}}) {
    EXPECT_EQ(timeOfDayFor(c.time), QString::fromLatin1(c.word)) << c.time.toString().toStdString();
  }
}

TEST(BusPlateLightsTest, NightAndDuskScaleTheirGroupsAndDayKeepsThem) {
  const PlateLights base{0.5, 0.8, 1.0, 0.9, 0.7, 0.6, 0.4, 1.2};
  const PlateLights night = lightsForTimeOfDay(base, QStringLiteral("night"));
  EXPECT_DOUBLE_EQ(night.ambient, 0.5 * 0.55);
  EXPECT_DOUBLE_EQ(night.down, 0.8 * 1.15);
  EXPECT_DOUBLE_EQ(night.led, 1.0 * 1.1);
  EXPECT_DOUBLE_EQ(night.galley, 0.4 * 1.1);
  EXPECT_EQ(night.window, base.window);
  EXPECT_EQ(night.exposure, base.exposure);
  const PlateLights dusk = lightsForTimeOfDay(base, QStringLiteral("dusk"));
  EXPECT_DOUBLE_EQ(dusk.ambient, 0.5 * 0.85);
  EXPECT_DOUBLE_EQ(dusk.down, 0.8 * 1.05);
  EXPECT_EQ(dusk.led, base.led);
  EXPECT_EQ(lightsForTimeOfDay(base, QStringLiteral("day")), base);
  EXPECT_EQ(lightsForTimeOfDay(base, QStringLiteral("dawn")), base);
}

TEST(BusPlateLightsTest, LerpIsUnclampedAndCoversTheExposure) {
  PlateLights a;
  a.ambient = 0.14;
  a.exposure = 0;
  PlateLights b;
  b.exposure = 2;
  EXPECT_DOUBLE_EQ(PlateLights::lerp(a, b, 0.5).ambient, 0.57);
  EXPECT_DOUBLE_EQ(PlateLights::lerp(a, b, 2).ambient, 1.86);
  EXPECT_DOUBLE_EQ(PlateLights::lerp(a, b, 0.5).exposure, 1);
  const PlateLights off = b.copyWith(0);
  EXPECT_EQ(off.led, 0);
  EXPECT_EQ(off.copyWith(b.led), b);
}

TEST(BusPlateLightsTest, WeatherVector) {
  using V = std::array<double, 4>;
  EXPECT_EQ(plateWeatherVector(QStringLiteral("overcast")), (V{1, 0, 0, 0}));
  EXPECT_EQ(plateWeatherVector(QStringLiteral("rain")), (V{1, 1, 0, 0}));
  EXPECT_EQ(plateWeatherVector(QStringLiteral("clear")), (V{0, 0, 0, 0}));
  EXPECT_EQ(plateWeatherVector(QStringLiteral("snow")), (V{0, 0, 0, 0}));
}

}  // namespace
}  // namespace qor

#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/bus_plates.h"
#include "app/features/briefing_room/scene/plate_manifest.h"
#include "lib/ui/shader/fragment_shader.h"
#include "tests/support/harness/test_helpers.h"

#include <QPainter>

#include <cmath>

namespace qor {
namespace {

class PlateShaderInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerBusPlatePrograms();
    BusPlates::resetForTesting();
    plates = test::run(BusPlates::load(QStringLiteral("desktop")));
    ASSERT_TRUE(plates);
  }
  void TearDown() override { BusPlates::resetForTesting(); }
  FragmentShader configured(const PlateManifest& manifest, const PlateFrame& frame, const BusMotion* motion,
                            const PlateOutside* outside = nullptr) {
    FragmentShader shader(plates->program());
    configurePlateShader(shader, manifest, plates->images(), frame, QSizeF(1440, 900), motion, 1, outside);
    return shader;
  }
  std::shared_ptr<const PhotoPlates> plates;
};

TEST_F(PlateShaderInputsTest, TheFrameTheMotionAndTheSetFillTheirPlaces) {
  PlateFrame frame;
  frame.lights = PlateLights{0.5, 0.6, 0.7, 0.8, 0.9, 1.1, 1.2, 1.3};
  frame.weather = QStringLiteral("rain");
  frame.ledTint = {1, 0.5, 0.25};
  const FragmentShader still = configured(plates->manifest(), frame, nullptr);
  EXPECT_FLOAT_EQ(still.floatUniform(0), 1440);
  EXPECT_FLOAT_EQ(still.floatUniform(2), 0.5f);
  EXPECT_FLOAT_EQ(still.floatUniform(9), 1.3f);
  EXPECT_FLOAT_EQ(still.floatUniform(19), 0.5f);
  EXPECT_FLOAT_EQ(still.floatUniform(35), 0.139f);
  // Without a motion nothing moves, breathes or flickers.
  for (int i : {33, 34, 37, 38}) EXPECT_EQ(still.floatUniform(i), 0.0f) << i;
  for (int i : {39, 40}) EXPECT_EQ(still.floatUniform(i), 1.0f) << i;
  EXPECT_EQ(still.floatUniform(45), 1.0f);
  EXPECT_EQ(still.floatUniform(46), 1.0f) << "rain";
  EXPECT_EQ(still.floatUniform(43), 0.0f) << "no outside view";
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(still.imageSampler(i)) << "sampler " << i << " has an image";

  BusMotion motion;
  motion.set({.clock = 1.5, .live = true, .parallax = QPointF(0.5, -1)});
  const FragmentShader moving = configured(plates->manifest(), frame, &motion);
  const bool hasDepth = moving.floatUniform(36) == 1.0f;
  EXPECT_EQ(hasDepth, bool(plates->manifest().depthFile));
  if (hasDepth) {
    EXPECT_FLOAT_EQ(moving.floatUniform(33), -0.5f * 0.022f);
    EXPECT_FLOAT_EQ(moving.floatUniform(34), 1.0f * 0.022f);
  }
  EXPECT_FLOAT_EQ(moving.floatUniform(37), 1.5f);
  EXPECT_FLOAT_EQ(moving.floatUniform(38), 0.1f);
  EXPECT_FLOAT_EQ(moving.floatUniform(39), float(1 + 0.035 * std::sin(2 * M_PI * 1.5 / 6.5)));

  // A set without depth: no parallax even with a motion, sampler 9 is the mask.
  PlateManifest flat = plates->manifest();
  flat.depthFile.reset();
  const FragmentShader noDepth = configured(flat, frame, &motion);
  EXPECT_EQ(noDepth.floatUniform(36), 0.0f);
  EXPECT_EQ(noDepth.floatUniform(33), 0.0f);
  EXPECT_EQ(noDepth.floatUniform(34), 0.0f);
  ASSERT_TRUE(noDepth.imageSampler(9));
  EXPECT_EQ(*noDepth.imageSampler(9), *noDepth.imageSampler(7));

  PlateOutside outside;
  outside.image = QImage(4, 4, QImage::Format_RGBA8888);
  outside.image.fill(Qt::blue);
  outside.tint = 0.5;
  outside.scale = 1.2;
  const FragmentShader withView = configured(plates->manifest(), frame, nullptr, &outside);
  EXPECT_FLOAT_EQ(withView.floatUniform(41), 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(withView.floatUniform(42), 1.2f);
  EXPECT_EQ(withView.floatUniform(43), 1.0f);
}

TEST_F(PlateShaderInputsTest, TheOverlaySkipsPolygonsOfFewerThanThreePoints) {
  QImage canvas(160, 100, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  PlateLightOverlay overlay{&plates->manifest(), &plates->images(), PlateFrame{}, {QPolygonF{QPointF(0, 0), QPointF(50, 50)}}, 1.9};
  {
    QPainter p(&canvas);
    overlay.paint(p, canvas.size());
  }
  EXPECT_EQ(canvas.pixel(25, 25), QColor(Qt::white).rgb());
  overlay.polygons = {QPolygonF{QPointF(0, 0), QPointF(160, 0), QPointF(160, 100), QPointF(0, 100)}};
  {
    QPainter p(&canvas);
    overlay.paint(p, canvas.size());
  }
  EXPECT_NE(canvas.pixel(80, 50), QColor(Qt::white).rgb()) << "the lighting multiplies over the content";
  PlatePainter painter{&plates->manifest(), &plates->images(), PlateFrame{}, nullptr, nullptr};
  PlatePainter same = painter;
  EXPECT_FALSE(painter.shouldRepaint(same));
  same.frame.weather = QStringLiteral("rain");
  EXPECT_TRUE(painter.shouldRepaint(same));
}

}  // namespace
}  // namespace qor
