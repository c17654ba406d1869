// The team car's moving values: sway, film rate, kilometre banners and
// lamps, and how a frame's ticker drives them over the intro, the radio's
// changes, critical alerts and the light of the time of day.
#include "app/features/ds_live/car/car_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qor {
namespace {

constexpr double kFrame = 0.016;  // one display frame at 60 Hz

// The intensity is held between 0 and 1 and scales shift, roll and bob alike. The cases without
// sway use t = 12.5, so the zero must come from the intensity and not from the moment.
TEST(CarSwayTest, DriftLeanAndVibrationScaleWithTheIntensity) {
  const struct {
    double t, k;
    CarSway want;
  } cases[] = {
      // At t = 0 only the phase-shifted slow drift and the 0.7 rad vibration term remain.
      {0, 1, {0.0085 * 0.4 * std::sin(1.3), -0.0055 * 0.4 * std::sin(1.3), 0.22 * std::sin(0.7)}},
      {0, 0.5, {0.5 * 0.0085 * 0.4 * std::sin(1.3), -0.5 * 0.0055 * 0.4 * std::sin(1.3), 0.11 * std::sin(0.7)}},
      {0, 3, {0.0085 * 0.4 * std::sin(1.3), -0.0055 * 0.4 * std::sin(1.3), 0.22 * std::sin(0.7)}},  // held at 1
      {12.5, 0, {}},
      {12.5, -1, {}},
  };
  for (const auto& c : cases) {
    const CarSway s = CarSway::at(c.t, c.k);
    EXPECT_NEAR(s.shift, c.want.shift, 1e-12) << c.t << " / " << c.k;
    EXPECT_NEAR(s.roll, c.want.roll, 1e-12) << c.t << " / " << c.k;
    EXPECT_NEAR(s.bob, c.want.bob, 1e-12) << c.t << " / " << c.k;
  }
}

TEST(CarLoopRateTest, FilmStandsWhenSlowAndIsHeldWithinItsRange) {
  const struct {
    double v, film, want;
  } cases[] = {{0, 12, 0},   {0.5, 12, 0},  {0.6, 12, 0.25}, {2, 12, 0.25},
               {6, 12, 0.5}, {30, 12, 1.7}, {12, 0, 0},      {12, -4, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(loopRate(c.v, c.film), c.want) << c.v << " m/s over " << c.film;
}

// A banner's offset is the distance to go beyond its mark plus 22: 5100 gives 100 + 22 = 122. It
// must be above -6 and at most 160, so 25138 shows and 25139 does not. Not every whole kilometre
// has a banner: 12000 gives none.
TEST(CarBannerTest, KilometreMarksComeIntoViewAt160MAndLeaveAtMinus6) {
  const struct {
    double toGo;
    std::optional<RoadBanner> want;
  } cases[] = {
      {5100, RoadBanner{5, 122}}, {4800, std::nullopt},      {1000, RoadBanner{1, 22}}, {25138, RoadBanner{25, 160}},
      {25139, std::nullopt},      {9000, RoadBanner{9, 22}}, {973, RoadBanner{1, -5}},  {972, std::nullopt},
      {12000, std::nullopt},      {0, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(bannerAt(c.toGo), c.want) << c.toGo << " m to go";
  EXPECT_EQ((RoadBanner{1, 0}.label()), "1 km");
  EXPECT_EQ((RoadBanner{25, 0}.label()), "25 km");
}

TEST(CarLampsTest, EachRadioToneLightsItsLamp) {
  const struct {
    DsRadioTone tone;
    CarLamps want;
  } cases[] = {{DsRadioTone::none, {0, 0}},
               {DsRadioTone::red, {0, 1}},
               {DsRadioTone::standby, {0.7, 0}},
               {DsRadioTone::onAir, {1, 0}}};
  for (const auto& c : cases) EXPECT_EQ(carLampsFor(c.tone), c.want) << toString(c.tone).toStdString();
}

LiveRiderState riderAt(const QString& rk, std::optional<double> d, double speed) {
  LiveRiderState r;
  r.rider.rk = rk;
  if (d) {
    LiveRiderSample s;
    s.rk = rk;
    s.d = *d;
    r.sample = s;
  }
  r.speed = speed;
  return r;
}

// The distance to go is the course length less the larger of lead and dots: 30000 - max(8000,
// 8040) = 21960. Rider a is 25 m behind the lead and counts, so its 11 stands although b and c are
// faster.
TEST(CarRaceTest, TheFrontIsTheFurthestOfLeadAndDotsItsSpeedFromRidersNearTheLead) {
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
  LiveSnapshot snap;
  snap.leadM = 8000;
  snap.riders = {riderAt("a", 7975, 11), riderAt("b", 7960, 15), riderAt("c", std::nullopt, 20)};
  QHash<QString, LiveDot> dots;
  dots.insert("a", LiveDot{8040, now, 0, 0, {}});
  const CarRace race = carRaceOf(snap, dots, now, std::chrono::milliseconds(0), 30000);
  EXPECT_DOUBLE_EQ(race.toGoM, 30000 - 8040) << "the dot is ahead of the snapshot's lead";
  EXPECT_DOUBLE_EQ(race.speedMs, 11) << "b is 40 m back and c has no sample";

  // With a gone no rider is near enough, so the speed falls to 0, and without dots the front is
  // the snapshot's own lead.
  snap.riders = {riderAt("b", 7960, 15), riderAt("c", std::nullopt, 20)};
  EXPECT_EQ(carRaceOf(snap, {}, now, std::chrono::milliseconds(0), 30000), (CarRace{0, 22000}));
}

// Runs the ticker frame by frame from `from` to `to` seconds.
int runFrames(CarLive& live, double from, double to, const CarRace& race, DsRadioTone tone) {
  int rebuilds = 0;
  // The end is left out, with a margin for the rounding that repeated adding piles up: from 0.032
  // the 124th tick lands on 2 or a hair beside it, and the lamp test ticks 2 itself afterwards.
  for (double t = from; t < to - 1e-9; t += kFrame)
    if (live.advance(t, race, tone)) ++rebuilds;
  return rebuilds;
}

// The checks pin the intro's timeline: cabin full and bounce over by 1.65 s, screen half in at
// that moment, button half in at 2.3 s.
TEST(CarLiveTest, TheIntroRebuildsUntil2point7SecondsAndReplaysWhenTheTickerRestarts) {
  CarLive live(TeamCarTime::dusk);
  int notified = 0;
  QObject::connect(&live, &Notifier::changed, [&] { ++notified; });
  EXPECT_DOUBLE_EQ(live.bounce(), 0);
  EXPECT_DOUBLE_EQ(live.cabinFade(), 0);
  EXPECT_DOUBLE_EQ(live.buttonFade(), 0);

  const CarRace race{12, 20000};
  live.advance(0.1, race, DsRadioTone::none);
  EXPECT_NEAR(live.bounce(), 7 * std::sin(2.6) * std::exp(-0.42), 1e-12);
  live.advance(1.65, race, DsRadioTone::none);
  EXPECT_NEAR(live.screenFade(), 0.5, 1e-12);
  EXPECT_NEAR(live.cabinFade(), 1, 1e-12);
  EXPECT_DOUBLE_EQ(live.bounce(), 0);
  live.advance(2.3, race, DsRadioTone::none);
  EXPECT_NEAR(live.buttonFade(), 0.5, 1e-12);

  bool rebuild = true;
  // 2.7 is 24 frames after 2.316, so the margin leaves that tick to the check below. One false
  // stays in rebuild and ends further ticks.
  for (double t = 2.3 + kFrame; t < 2.7 - 1e-9; t += kFrame)
    rebuild = rebuild && live.advance(t, race, DsRadioTone::none);
  EXPECT_TRUE(rebuild) << "every tick rebuilds while the intro runs";
  EXPECT_TRUE(live.advance(2.7, race, DsRadioTone::none)) << "once more as it ends";
  EXPECT_TRUE(live.introDone());
  EXPECT_EQ(runFrames(live, 2.716, 6, race, DsRadioTone::none), 0);
  EXPECT_DOUBLE_EQ(live.buttonFade(), 1);

  notified = 0;
  live.advance(6.1, race, DsRadioTone::none);
  EXPECT_EQ(notified, 1) << "a settled tick still repaints, once";

  const double film = live.roadTime();
  // A time before the last one is how a restart is told. The negative step must count as zero, or
  // the film would run backwards.
  EXPECT_TRUE(live.advance(0, race, DsRadioTone::none)) << "a restarted ticker plays the intro again";
  EXPECT_FALSE(live.introDone());
  EXPECT_DOUBLE_EQ(live.roadTime(), film) << "the step back counts as no time";
  EXPECT_DOUBLE_EQ(live.screenFade(), 0);
  EXPECT_TRUE(live.advance(1, race, DsRadioTone::none));
  // 2.8 passes the end without hitting 2.7 and must still rebuild once, or the finished fades
  // would not reach the screen.
  EXPECT_TRUE(live.advance(2.8, race, DsRadioTone::none));
  EXPECT_FALSE(live.advance(2.9, race, DsRadioTone::none));
}

// Film time grows by the step, at most 0.25 s, times loopRate. The second tick covers 0.5 s at 6
// m/s and so adds 0.25 × 0.5 = 0.125. The sway takes the uncut ticker time, 1.5, and the speed
// over 9 as its intensity.
TEST(CarLiveTest, FilmAndSwayFollowTheFrontAndAStalledDisplayStepsAtMostAQuarterSecond) {
  CarLive live(TeamCarTime::day, 12);
  live.advance(1, {12, 9000}, DsRadioTone::none);
  EXPECT_DOUBLE_EQ(live.roadTime(), 0.25) << "the first tick after 1 s integrates 0.25 s";
  live.advance(1.5, {6, 9000}, DsRadioTone::none);
  EXPECT_DOUBLE_EQ(live.roadTime(), 0.25 + 0.25 * 0.5);
  EXPECT_EQ(live.sway(), CarSway::at(1.5, 6.0 / 9));
  EXPECT_EQ(live.banner(), (RoadBanner{9, 22}));

  live.advance(1.6, {0.4, 9000}, DsRadioTone::none);
  EXPECT_DOUBLE_EQ(live.roadTime(), 0.375) << "the film stands at 0.5 m/s and below";
  live.advance(1.65, {0, 9000}, DsRadioTone::none);
  EXPECT_EQ(live.sway(), CarSway{}) << "no sway at a standstill";
  live.setFilmSpeed(6);
  live.advance(1.75, {12, 9000}, DsRadioTone::none);
  EXPECT_NEAR(live.roadTime(), 0.375 + 0.1 * 1.7, 1e-12);
}

// A tick moves a lamp by rate × step × the gap to its target. The first frame towards standby
// covers 18 × 0.016 = 0.288 of 0.7, about 0.2. Red rises at 8 a second, slower than green.
TEST(CarLiveTest, LampsRiseFastFallSlowerAndPulseOnAir) {
  CarLive live(TeamCarTime::day);
  live.advance(0, {}, DsRadioTone::none);
  live.advance(kFrame, {}, DsRadioTone::standby);
  EXPECT_NEAR(live.greenLamp(), 0.7 * 18 * kFrame, 1e-12) << "rising at 18 a second";
  runFrames(live, 2 * kFrame, 2, {}, DsRadioTone::standby);
  EXPECT_NEAR(live.greenLamp(), 0.7, 1e-6);
  // runFrames stopped short of 2, so this tick makes the next step exactly one frame long.
  live.advance(2, {}, DsRadioTone::standby);
  const double green = live.greenLamp();
  live.advance(2 + kFrame, {}, DsRadioTone::red);
  EXPECT_NEAR(live.greenLamp(), green - green * 7 * kFrame, 1e-9) << "falling at 7 a second";
  EXPECT_NEAR(live.redLamp(), 8 * kFrame, 1e-9);
  runFrames(live, 2 + kFrame, 4, {}, DsRadioTone::red);
  EXPECT_NEAR(live.greenLamp(), 0, 1e-6);
  EXPECT_NEAR(live.redLamp(), 1, 1e-6);

  double low = 1, high = 0;
  for (double t = 4; t < 8; t += kFrame) {
    live.advance(t, {}, DsRadioTone::onAir);
    // The first two seconds are left out, as the green lamp still climbs from 0 there and would
    // pull the low down.
    if (t > 6) {
      low = std::min(low, live.greenLamp());
      high = std::max(high, live.greenLamp());
    }
  }
  EXPECT_GE(low, 0.64 - 1e-9);
  EXPECT_LE(high, 1 + 1e-9);
  EXPECT_GT(high - low, 0.15) << "the green lamp pulses on air";
}

LiveAlert alert(const QString& id, LiveSeverity severity) {
  LiveAlert a;
  a.id = id;
  a.severity = severity;
  return a;
}

// A flash is sin(π × s / 1.6), with s counted from the last tick before onRace: started at 30, it
// peaks at 30.8 and is gone at 31.6. The warning ahead of c1 does not hide it, as the first
// critical alert is what counts.
TEST(CarLiveTest, TheScreenFlashesOnceForEachNewFirstCriticalAlert) {
  const LiveAlert c1 = alert("a1", LiveSeverity::critical);
  const LiveAlert c2 = alert("a2", LiveSeverity::critical);
  const LiveAlert w = alert("a3", LiveSeverity::warning);
  CarLive live(TeamCarTime::day);
  live.advance(29.8, {}, DsRadioTone::none);
  live.onRace({w}, DsRadioTone::none);
  live.advance(29.9, {}, DsRadioTone::none);
  EXPECT_DOUBLE_EQ(live.alertFlash(), 0) << "a warning does not flash";

  live.advance(30, {}, DsRadioTone::none);
  live.onRace({w, c1}, DsRadioTone::none);
  const struct {
    double t, flash;
  } flash[] = {{30, 0},
               {30.27, std::sin(std::numbers::pi * 0.27 / 1.6)},
               {30.8, 1},
               {31.59, std::sin(std::numbers::pi * 1.59 / 1.6)},
               {31.6, 0}};
  for (const auto& f : flash) {
    live.advance(f.t, {}, DsRadioTone::none);
    EXPECT_NEAR(live.alertFlash(), f.flash, 1e-9) << f.t;
  }
  EXPECT_NEAR(std::sin(std::numbers::pi * 0.27 / 1.6), 0.5, 0.01);

  // Had this started a flash at 31.6, the tick at 32 would show sin(π × 0.4 / 1.6) = 0.71, so the
  // 0 proves that c1 is still remembered.
  live.onRace({c1, c2}, DsRadioTone::none);
  live.advance(32, {}, DsRadioTone::none);
  EXPECT_DOUBLE_EQ(live.alertFlash(), 0) << "the same alert first again does not flash";
  live.onRace({c2, c1}, DsRadioTone::none);
  live.advance(32.8, {}, DsRadioTone::none);
  EXPECT_NEAR(live.alertFlash(), 1, 1e-9) << "a new first critical alert flashes";
  live.advance(34, {}, DsRadioTone::none);
  // Just the latest first alert is remembered, not the whole past: c2 has replaced c1, so c1
  // counts as new.
  live.onRace({c1}, DsRadioTone::none);
  live.advance(34.8, {}, DsRadioTone::none);
  EXPECT_NEAR(live.alertFlash(), 1, 1e-9) << "one seen before flashes when it is first after another";
}

// By day the glow is 0, and at dusk and night there is no sweep. The sweep starts at 14 s, is half
// way at 17 s and over by 21 s. The glow can go above 1.
TEST(CarLiveTest, BrakeLightsAfterDarkAndTheShadowSweepByDay) {
  const struct {
    TeamCarTime time;
    double t, brake;
    std::optional<double> sweep;
  } cases[] = {{TeamCarTime::day, 17, 0, 0.5},
               {TeamCarTime::day, 21, 0, std::nullopt},
               {TeamCarTime::day, 14, 0, 0},
               {TeamCarTime::night, 7.7, 1.15, std::nullopt},
               {TeamCarTime::night, 10, 0.385, std::nullopt},
               {TeamCarTime::dusk, 0.7 + 14, 1.15, std::nullopt},
               {TeamCarTime::dusk, 1.4, 0.385, std::nullopt}};
  for (const auto& c : cases) {
    // One jump to the moment is enough, because glow and sweep follow the ticker's time itself and
    // not the steps, which are cut to 0.25 s.
    CarLive live(c.time);
    live.advance(c.t, {}, DsRadioTone::none);
    EXPECT_NEAR(live.brakeGlow(), c.brake, 1e-9) << toString(c.time).toStdString() << " " << c.t;
    EXPECT_EQ(live.shadowSweep().has_value(), c.sweep.has_value()) << toString(c.time).toStdString() << " " << c.t;
    if (c.sweep && live.shadowSweep()) {
      EXPECT_NEAR(*live.shadowSweep(), *c.sweep, 1e-9) << c.t;
    }
  }
}

// The target is the pointer's offset from the centre, reversed, up to 12 sideways and 6
// vertically. One tick of 0.1 s covers 0.6 of the way: 7.2 and 3.6.
TEST(CarLiveTest, TheRoadViewDriftsAwayFromThePointerAndBack) {
  CarLive live(TeamCarTime::day);
  live.hover({0, 0}, {1200, 800});
  EXPECT_EQ(live.hoverTarget(), QPointF(12, 6));
  live.advance(0.1, {}, DsRadioTone::none);
  EXPECT_NEAR(live.parallax().x(), 12 * 0.6, 1e-9);
  EXPECT_NEAR(live.parallax().y(), 6 * 0.6, 1e-9);
  live.hover({1200, 400}, {1200, 800});
  EXPECT_EQ(live.hoverTarget(), QPointF(-12, 0));
  live.leave();
  EXPECT_EQ(live.hoverTarget(), QPointF());
  runFrames(live, 0.1 + kFrame, 3, {}, DsRadioTone::none);
  EXPECT_NEAR(live.parallax().manhattanLength(), 0, 1e-3) << "eased back";
}

// With animation off no tick is needed: the fades stand at 1 before the first advance, and onRace
// sets the lamps itself.
TEST(CarLiveTest, WithoutMotionEverythingShowsAtOnceAndTheLampsFollowTheRace) {
  CarLive live(TeamCarTime::day);
  live.setAnimate(false);
  int notified = 0;
  QObject::connect(&live, &Notifier::changed, [&] { ++notified; });
  EXPECT_DOUBLE_EQ(live.bounce(), 0);
  EXPECT_DOUBLE_EQ(live.cabinFade(), 1);
  EXPECT_DOUBLE_EQ(live.screenFade(), 1);
  EXPECT_DOUBLE_EQ(live.buttonFade(), 1);

  live.onRace({}, DsRadioTone::onAir);
  EXPECT_EQ(notified, 1);
  EXPECT_DOUBLE_EQ(live.greenLamp(), 1) << "no pulse and no easing";
  live.onRace({}, DsRadioTone::onAir);
  EXPECT_EQ(notified, 1) << "unchanged lamps do not repaint";
  live.onRace({}, DsRadioTone::red);
  EXPECT_EQ(notified, 2);
  EXPECT_EQ((CarLamps{live.greenLamp(), live.redLamp()}), (CarLamps{0, 1}));

  live.hover({0, 0}, {1200, 800});
  EXPECT_EQ(live.hoverTarget(), QPointF()) << "no parallax";
  EXPECT_FALSE(live.advance(3, {12, 9000}, DsRadioTone::red)) << "nothing rebuilds";
  EXPECT_EQ(live.sway(), CarSway{});
  // There must be a sweep to hide, or the next check would pass for nothing.
  ASSERT_TRUE(live.shadowSweep().has_value());
  EXPECT_FALSE(live.shownSweep().has_value()) << "the cabin shows no sweep";
}

}  // namespace
}  // namespace qor
