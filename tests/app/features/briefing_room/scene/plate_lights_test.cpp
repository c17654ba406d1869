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
