/*
 * Pins down the light state of the live briefing as an immutable value that goes from JSON through
 * the controls to the numbers a scene is drawn with. Reading is forgiving except for a house level
 * of the wrong kind, writing leaves out defaults and rounds the house, and each control step
 * yields a new state. The later tests take such states on to dim values, plate lights, a time of
 * day and a label. Two free helpers on plate lights, blending and tinting by time of day, are
 * checked apart from the state.
 */
#include "app/features/briefing_room/live/briefing_lights.h"

#include "app/core/utils/record_format_error.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Text that does not parse, or whose root is not an object, comes back as an empty object. A typo
// in a case therefore reads as the defaults instead of failing here.
QJsonObject json(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(LightStateTest, ReadsLeniently) {
  struct Case {
    const char* name;
    QJsonValue value;
    LightState lights;
  };
  // Out of range and unknown are treated differently: a number is clamped, so 1.7 ends at 1 and -2
  // at 0, while an unknown name or a flag that is not JSON true falls back to its default. Names
  // match by exact case, which is why "Night" is unknown.
  const QList<Case> cases = {
      {"empty object", json("{}"), LightState::defaults()},
      {"not an object", QJsonValue(3), LightState::defaults()},
      {"house above one", json(R"({"house":1.7})"), LightState::defaults()},
      {"house below zero", json(R"({"house":-2})"), LightState::defaults().withHouse(0)},
      {"null house", json(R"({"house":null})"), LightState::defaults()},
      {"unknown names", json(R"({"led":"pink","blinds":"Night"})"), LightState::defaults()},
      {"flags only when true", json(R"({"cinema":"true","spot":1})"), LightState::defaults()},
      {"everything", json(R"({"house":0.4,"cinema":true,"led":"off","blinds":"night","spot":true})"),
       LightState(0.4, true, LedColour::off, Blinds::night, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LightState::fromJson(c.value), c.lights);
  }
  // A present house that is neither a number nor null throws, even a numeric string such as "0.5";
  // the other fields fall back quietly.
  EXPECT_THROW(LightState::fromJson(json(R"({"house":"0.5"})")), RecordFormatError);
  EXPECT_THROW(LightState::fromJson(json(R"({"house":[1]})")), RecordFormatError);
}

TEST(LightStateTest, WritesOnlyWhatDiffersFromTheDefaults) {
  // The house is written even at its default, so the object is never empty.
  EXPECT_EQ(LightState::defaults().toJson(), (QJsonObject{{"house", 1.0}}));
  EXPECT_EQ(LightState::defaults().withHouse(0.123).toJson(), (QJsonObject{{"house", 0.12}}));
  const LightState all(0.555, true, LedColour::secondary, Blinds::dusk, true);
  EXPECT_EQ(all.toJson(), (QJsonObject{{"house", 0.56}, {"cinema", true}, {"led", "secondary"}, {"blinds", "dusk"},
                                       {"spot", true}}));
  // Goes through real JSON text and not just the object, so number formatting is covered as well.
  const LightState back = LightState::fromJson(QJsonDocument::fromJson(QJsonDocument(all.toJson()).toJson()).object());
  // Writing rounds to two decimals, so 0.555 returns as 0.56. Equality compares the unrounded
  // level, hence a state read back can differ from the one that was written.
  EXPECT_EQ(back, all.withHouse(0.56));
  EXPECT_EQ(qHash(back), qHash(all.withHouse(0.56)));
  EXPECT_NE(back, all);
}

TEST(LightStateTest, DimmerSteps) {
  struct Case {
    double house;
    int step;
    double result;
  };
  // The results fit the stops 0.15, 0.4, 0.7 and 1.0. The house first snaps to the lowest stop not
  // below it, then moves by the step and is held at the ends: 0.55 snaps to 0.7, so +1 gives 1.0
  // and -1 gives 0.4. A level about a millionth above a stop still counts as that stop: 0.4000005
  // stays at 0.4, but 0.4000015 goes on to 0.7.
  for (const Case& c : QList<Case>{{0.55, +1, 1.0},
                                   {0.55, -1, 0.4},
                                   {0.15, -1, 0.15},
                                   {1.0, +1, 1.0},
                                   {0.0, -1, 0.15},
                                   {0.4000005, 0, 0.4},
                                   {0.4000005, +1, 0.7},
                                   {0.4000015, 0, 0.7},
                                   {0.7, -1, 0.4}}) {
    SCOPED_TRACE(c.house);
    const LightState dimmed = LightState(c.house, true, LedColour::white, Blinds::day, true).dimmer(c.step);
    EXPECT_DOUBLE_EQ(dimmed.house(), c.result);
    // Using the dimmer leaves cinema mode, while LED colour and spot are carried over.
    EXPECT_FALSE(dimmed.cinema());
    EXPECT_EQ(dimmed.led(), LedColour::white);
    EXPECT_TRUE(dimmed.spot());
  }
}

TEST(LightStateTest, CyclesAndClamps) {
  LightState lights;
  QStringList leds;
  QStringList blinds;
  // Six rounds pass the end of both cycles: five LED colours bring "team" back in the sixth round,
  // four blinds settings bring "auto" back in the fifth.
  for (int i = 0; i < 6; ++i) {
    leds << ledColourName(lights.led());
    blinds << blindsName(lights.blinds());
    lights = lights.nextLed().nextBlinds();
  }
  EXPECT_EQ(leds, (QStringList{"team", "primary", "secondary", "white", "off", "team"}));
  EXPECT_EQ(blinds, (QStringList{"auto", "day", "dusk", "night", "auto", "day"}));
  // The constructor clamps just as withHouse does, so no route checked here stores a level outside
  // 0 to 1.
  EXPECT_EQ(LightState(3, false, LedColour::team, Blinds::automatic, false).house(), 1.0);
  EXPECT_EQ(LightState::defaults().withHouse(-1).house(), 0.0);
}

TEST(LightStateTest, SceneRules) {
  EXPECT_DOUBLE_EQ(LightState::defaults().houseDim(), 0.0);
  EXPECT_DOUBLE_EQ(LightState::defaults().withCinema(true).withSpot(true).houseDim(), 0.75);
  // 0.3 is half of the missing light, (1 - 0.4) / 2.
  EXPECT_DOUBLE_EQ(LightState::defaults().withHouse(0.4).houseDim(), 0.3);
  EXPECT_DOUBLE_EQ(LightState::defaults().withHouse(0).withSpot(true).houseDim(), 0.7);

  const PlateLights half = LightState::defaults().withHouse(0.5).plate(1.2);
  // Half way between 0.14 and 1: 0.14 + 0.86 * 0.5 = 0.57.
  EXPECT_NEAR(half.ambient, 0.57, 1e-12);
  EXPECT_NEAR(half.screen, 1.3, 1e-12);
  EXPECT_NEAR(half.exposure, 1.1 * 1.2, 1e-12);
  // The argument scales the exposure and is held between 0.5 and 1.5, so 3 counts as 1.5 and 0.1
  // as 0.5.
  EXPECT_NEAR(LightState::defaults().plate(3).exposure, 1.1 * 1.5, 1e-12);
  EXPECT_NEAR(LightState::defaults().plate(0.1).exposure, 1.1 * 0.5, 1e-12);
  for (const double house : {0.0, 0.5, 1.0}) {
    // Compared exactly, since an LED that is off must add nothing at all, whatever the house
    // level.
    EXPECT_EQ(LightState::defaults().withHouse(house).withLed(LedColour::off).plate(1).led, 0.0);
  }
  const PlateLights cinema = LightState::defaults().withCinema(true).withSpot(true).plate(1);
  EXPECT_NEAR(cinema.screen, 2.4, 1e-12);
  EXPECT_NEAR(cinema.board, 1.3 * 1.35 + 0.25, 1e-12);
  EXPECT_NEAR(cinema.ambient, 0.07, 1e-12);

  // Blinds that are set override the time of day passed in; automatic blinds hand it through
  // unchanged.
  EXPECT_EQ(LightState::defaults().withBlinds(Blinds::night).timeOfDay("day"), "night");
  EXPECT_EQ(LightState::defaults().timeOfDay("dusk"), "dusk");
}

TEST(LightStateTest, Labels) {
  struct Case {
    LightState lights;
    QString label;
  };
  // Percentages are rounded, so 0.005 shows as 1%, and from 0.99 on the label says "full" instead
  // of a number. Cinema replaces the level altogether, here with the house still at 1.
  for (const Case& c : QList<Case>{{LightState::defaults().withHouse(0.4), "Lights 40%"},
                                   {LightState::defaults().withHouse(0.989), "Lights 99%"},
                                   {LightState::defaults().withHouse(0.99), "Lights full"},
                                   {LightState::defaults().withHouse(0.005), "Lights 1%"},
                                   {LightState::defaults().withHouse(0), "Lights 0%"},
                                   {LightState::defaults().withCinema(true), "Cinema"}}) {
    EXPECT_EQ(c.lights.label(), c.label);
  }
}

TEST(BusPlateLightsTest, LerpAndTimeOfDay) {
  const PlateLights a{0.14, 0, 0, 0, 0, 0, 0, 1};
  const PlateLights b{1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_NEAR(PlateLights::lerp(a, b, 0.5).ambient, 0.57, 1e-12);
  // The factor is not clamped: 2 runs past the end, 0.14 + 0.86 * 2 = 1.86.
  EXPECT_NEAR(PlateLights::lerp(a, b, 2).ambient, 1.86, 1e-12);
  // Every field of b is 1, so the result shows the factor applied to each field directly.
  const PlateLights night = lightsForTimeOfDay(b, "night");
  EXPECT_EQ(night, (PlateLights{0.55, 1.15, 1.1, 1, 1, 1, 1.1, 1}));
  EXPECT_EQ(lightsForTimeOfDay(b, "dusk"), (PlateLights{0.85, 1.05, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(lightsForTimeOfDay(b, "day"), b);
  EXPECT_EQ(b.copyWith(0.3).led, 0.3);
}

}  // namespace
}  // namespace qor
