// The bus camera: the motion notifier's rules, the immersion host's step-in
// and eased parallax on virtual time, and the weather and landscape that the
// route puts outside the windows.
#include "app/features/briefing_room/scene/bus_immersion.h"

#include "lib/ui/app_lifecycle.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace qor::test {
namespace {

using std::chrono::milliseconds;

// The expected values are rounded to four decimals, so the tolerance of 0.0005 covers the
// rounding. The curve runs fast at first: a quarter of the way in, it has already covered about 61
// percent.
TEST(BusCurveTest, StandardEaseHitsItsKnownPoints) {
  const std::pair<double, double> cases[] = {{0, 0}, {0.25, 0.6072}, {0.5, 0.8778}, {0.75, 0.9755}, {1, 1}};
  for (const auto& [x, y] : cases) EXPECT_NEAR(Curve01::standard(x), y, 0.0005) << x;
}

TEST(BusMotionTest, SetNotifiesOnceAndOnlyForRealChanges) {
  BusMotion motion;
  QSignalSpy spy(&motion, &BusMotion::changed);
  // These are the values a fresh BusMotion already holds, so setting them is no change and sends
  // no signal.
  motion.set({.clock = 0.0, .enter = 1.0, .live = false, .parallax = QPointF()});
  EXPECT_EQ(spy.count(), 0);
  motion.set({.clock = 0.5, .enter = 0.2, .live = true, .parallax = QPointF(0.1, -0.1)});
  EXPECT_EQ(spy.count(), 1);
  EXPECT_DOUBLE_EQ(motion.clock(), 0.5);
  EXPECT_DOUBLE_EQ(motion.enter(), 0.2);
  EXPECT_TRUE(motion.live());
  EXPECT_EQ(motion.parallax(), QPointF(0.1, -0.1));
  // Not-a-number is unequal even to itself, so the second identical call signals too: one signal
  // from before plus these two makes three.
  motion.set({.clock = std::numeric_limits<double>::quiet_NaN()});
  motion.set({.clock = std::numeric_limits<double>::quiet_NaN()});
  EXPECT_EQ(spy.count(), 3) << "NaN always differs";

  // The two calls name the same speakers in a different order, and only the first one signals:
  // order does not count as a change.
  motion.setSpeaking({2, 0});
  motion.setSpeaking({0, 2});
  EXPECT_EQ(spy.count(), 4);
  motion.setSpeaking({});
  EXPECT_EQ(spy.count(), 5);
  EXPECT_TRUE(motion.speaking().isEmpty());
}

TEST(BusMotionTest, SkipEndsOnlyARunningStepIn) {
  BusMotion motion;
  QSignalSpy spy(&motion, &BusMotion::changed);
  // At rest enter is 1, so there is no step-in to skip: nothing is signalled, and no skip is left
  // pending that could cut short a later step-in.
  motion.skip();
  EXPECT_EQ(spy.count(), 0);
  EXPECT_FALSE(motion.consumeSkip());
  motion.set({.enter = 0.3});
  motion.skip();
  EXPECT_EQ(spy.count(), 2);
  EXPECT_DOUBLE_EQ(motion.enter(), 1);
  // The skip is handed out once: the first call returns it and clears it, the second finds
  // nothing.
  EXPECT_TRUE(motion.consumeSkip());
  EXPECT_FALSE(motion.consumeSkip());
}

// The clip plays over the first 0.82 of the progress, so 0.41 is its middle. The cover then fades
// out between 0.82 and 0.94 on the standard curve: 0.85 is a quarter of that span, where the curve
// stands at 0.6072, leaving 1 - 0.6072 of the cover.
TEST(BusMotionTest, StepInClipAndCoverFollowTheProgress) {
  const struct {
    double enter, video, cover;
  } cases[] = {{0, 0, 1}, {0.41, 0.5, 1}, {0.82, 1, 1}, {0.85, 1, 1 - 0.6072}, {0.94, 1, 0}, {0.999, 1, 0}, {1, 1, 0}};
  for (const auto& c : cases) {
    BusMotion motion;
    motion.set({.enter = c.enter});
    EXPECT_NEAR(motion.stepVideo(), c.video, 1e-9) << c.enter;
    EXPECT_NEAR(motion.stepCover(), c.cover, 0.0005) << c.enter;
  }
}

// The shift is minus parallax times 0.022 times the scene size times the depth beyond 0.139. One
// unit beyond gives x = -1 * 0.022 * 1000 = -22 and y = 0.5 * 0.022 * 500 = 5.5. Half a unit
// before it the sign turns and the shift is half as large. Without a motion there is no shift.
TEST(BusMotionTest, ParallaxShiftGrowsWithTheDistanceFromTheReferenceDepth) {
  BusMotion motion;
  motion.set({.parallax = QPointF(1, -0.5)});
  const QSizeF size(1000, 500);
  EXPECT_EQ(parallaxShift(nullptr, size, 1), QPointF());
  EXPECT_EQ(parallaxShift(&motion, size, 0.139), QPointF());
  const QPointF far = parallaxShift(&motion, size, 1.139);
  EXPECT_NEAR(far.x(), -22, 1e-9);
  EXPECT_NEAR(far.y(), 5.5, 1e-9);
  const QPointF near = parallaxShift(&motion, size, 0.139 - 0.5);
  EXPECT_NEAR(near.x(), 11, 1e-9);
  EXPECT_NEAR(near.y(), -2.75, 1e-9);
}

TEST(BusParallaxTest, TheLayerFollowsTheCamera) {
  BusMotion motion;
  auto* layer = new QWidget;
  BusParallax parallax(&motion, 1.139, QSizeF(1000, 500), layer);
  parallax.resize(300, 200);
  parallax.show();
  QApplication::processEvents();
  EXPECT_EQ(layer->geometry(), QRect(0, 0, 300, 200));
  motion.set({.parallax = QPointF(1, -0.5)});
  // The shift is worked out from the 1000 by 500 scene passed in, not from the widget's own 300 by
  // 200, and 5.5 rounds to 6. No events are processed in between: the layer moves within the
  // change signal.
  EXPECT_EQ(layer->geometry(), QRect(-22, 6, 300, 200));
}

// A host in a shown window over a plain child, on virtual time.
class BusImmersionTest : public VirtualTimeTest {
 protected:
  // Both settings are pinned before a host exists, so the machine's own motion setting and window
  // state cannot decide whether frames run.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  }
  void TearDown() override {
    // The host goes first, while the pinned settings still hold; putting them back earlier could
    // reach a live host.
    window.reset();
    pumpEvents();
    AppLifecycle::instance().setStateForTesting(std::nullopt);
    setPlatformReduceMotionForTesting(std::nullopt);
  }
  void open(bool stepIn, bool hover = true) {
    window = std::make_unique<QWidget>();
    window->resize(800, 400);
    child = new PressCounter;
    // The constructor takes hover before stepIn, the reverse of this helper's own order; both are
    // bool, so a swap would compile.
    host = new BusImmersion(&motion, child, hover, stepIn, window.get());
    host->setGeometry(0, 0, 800, 400);
    window->show();
    pumpEvents();
  }
  void runFor(milliseconds span) {
    // Time passes in whole 16 ms frames, rounded up: 500 ms runs 32 frames, or 512 ms.
    for (milliseconds t{0}; t < span; t += milliseconds(16)) clock.advance(milliseconds(16));
    pumpEvents();
  }
  // A mouse move over the scene, as the window delivers it.
  void move(QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(child->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(child, &event);
  }
  QPushButton* skipButton() const { return host->findChild<QPushButton*>(QStringLiteral("bus-step-skip")); }
  bool skipShown() const { return skipButton() && skipButton()->isVisible(); }

  // Counts the presses that reach the scene, which tells a press passed on from one that was
  // swallowed.
  struct PressCounter : QWidget {
    int presses = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
  };

  // Declared before the window so that it is destroyed after it: the host keeps a pointer to this
  // motion.
  BusMotion motion;
  std::unique_ptr<QWidget> window;
  PressCounter* child = nullptr;
  BusImmersion* host = nullptr;
};

TEST_F(BusImmersionTest, StepInRunsTwoAndAHalfSecondsOnTheTicker) {
  open(true);
  EXPECT_DOUBLE_EQ(motion.enter(), 0);
  EXPECT_TRUE(motion.live());
  EXPECT_TRUE(skipShown());
  EXPECT_TRUE(host->ticking());

  // 78 frames make 1.248 s, and 1.248 / 2.5 is 0.499.
  runFor(milliseconds(1248));
  EXPECT_NEAR(motion.enter(), 0.5, 0.01);
  EXPECT_NEAR(motion.clock(), 1.248, 0.001);
  EXPECT_TRUE(skipShown());

  // Rounded up to 82 frames, this brings the total to 2.56 s, just past the end.
  runFor(milliseconds(1300));
  EXPECT_DOUBLE_EQ(motion.enter(), 1);
  EXPECT_FALSE(host->entering());
  EXPECT_FALSE(skipShown());
  EXPECT_EQ(child->geometry(), host->rect());
}

TEST_F(BusImmersionTest, WithoutStepInTheSceneIsShownAndLiveAtOnce) {
  open(false);
  EXPECT_DOUBLE_EQ(motion.enter(), 1);
  EXPECT_TRUE(motion.live());
  EXPECT_FALSE(skipShown());
  host->setStepIn(true);
  EXPECT_FALSE(host->entering()) << "a later stepIn does not replay the step-in";
}

// A stalled frame slows the step-in down instead of jumping through it.
TEST_F(BusImmersionTest, AFrameAddsAtMostATenthOfASecond) {
  open(true);
  // Hidden, the host gets no frames from the ticker, so the two ticks below are the only ones that
  // count.
  host->hide();
  host->tick(0.05);
  host->tick(2.0);
  // The ticks carry running time, not differences. The first adds 0.05 s and the second, 1.95 s
  // later, only 0.1 s, while the scene's clock takes the full 2.0.
  EXPECT_NEAR(motion.enter(), 0.15 / 2.5, 1e-9);
  EXPECT_DOUBLE_EQ(motion.clock(), 2.0);
}

TEST_F(BusImmersionTest, SkipButtonPressAndKeySkipEndTheStepIn) {
  for (int way = 0; way < 3; ++way) {
    // The motion outlives each round's host, so it is put back to a finished step-in before the
    // next one opens.
    motion.set({.enter = 1.0});
    open(true);
    runFor(milliseconds(320));
    ASSERT_LT(motion.enter(), 1);
    if (way == 0) {
      QTest::mouseClick(skipButton(), Qt::LeftButton);
      EXPECT_DOUBLE_EQ(motion.enter(), 1);
      EXPECT_EQ(child->presses, 0);
    } else if (way == 1) {
      QTest::mousePress(child, Qt::LeftButton, {}, QPoint(100, 100));
      EXPECT_DOUBLE_EQ(motion.enter(), 1);
      EXPECT_EQ(child->presses, 1) << "the press still reaches the scene";
    } else {
      motion.skip();  // what the briefing screen does on a key press
      EXPECT_DOUBLE_EQ(motion.enter(), 1);
      EXPECT_TRUE(skipShown()) << "the host takes the skip at its next tick";
    }
    // Two more frames let the host take the skip, and show that its own progress does not pull
    // enter back below 1.
    runFor(milliseconds(32));
    EXPECT_FALSE(host->entering()) << way;
    EXPECT_FALSE(skipShown()) << way;
    EXPECT_DOUBLE_EQ(motion.enter(), 1) << way;
    window.reset();
  }
}

TEST_F(BusImmersionTest, TheCameraEasesTowardThePointerAndBack) {
  open(true);
  move(QPoint(799, 200));
  pumpEvents();
  // The pointer's place maps to -1 at the left edge and 1 at the right, so 799 of 800 gives
  // 0.9975; half the height gives 0.
  const double x = 799.0 / 800 * 2 - 1;
  EXPECT_EQ(host->target(), QPointF(x, 0));
  // The limit of 200 frames is 3.2 s, enough for the 2.5 s step-in, and keeps a host that never
  // finishes from hanging the test.
  for (int frame = 0; frame < 200 && host->entering(); ++frame) clock.advance(milliseconds(16));
  ASSERT_FALSE(host->entering());
  EXPECT_EQ(motion.parallax(), QPointF()) << "the parallax rests during the step-in";
  clock.advance(milliseconds(16));
  // The first step after the step-in covers h = 0.2: 1 - e^-1.2 of the way.
  EXPECT_NEAR(motion.parallax().x(), x * (1 - std::exp(-1.2)), 1e-6);
  EXPECT_DOUBLE_EQ(motion.parallax().y(), 0);

  // One step per 33.3 ms at the most, the clock with it: on 16 ms frames
  // that is every third frame, until the camera lands on its target at the
  // 18th step; then nothing moves and no frame is asked for.
  QSignalSpy spy(&motion, &BusMotion::changed);
  runFor(milliseconds(1008));
  // 18 steps of 48 ms take 864 ms, so the rest of the 1008 ms shows that the signals really stop.
  EXPECT_EQ(spy.count(), 18);
  EXPECT_EQ(motion.parallax(), QPointF(x, 0));
  EXPECT_FALSE(host->ticking());

  // The ticker stands still by now, so leaving has to start it again as well as set the target
  // back to the centre.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(host, &leave);
  runFor(milliseconds(3000));
  EXPECT_EQ(motion.parallax(), QPointF()) << "it lands exactly on the centre";
}

TEST_F(BusImmersionTest, HoverIsIgnoredWithoutHoverParallax) {
  open(false, false);
  move(QPoint(0, 0));
  runFor(milliseconds(500));
  EXPECT_EQ(host->target(), QPointF());
  EXPECT_EQ(motion.parallax(), QPointF());
}

TEST_F(BusImmersionTest, ReduceMotionStandsTheSceneStill) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  open(true);
  EXPECT_DOUBLE_EQ(motion.enter(), 1);
  EXPECT_FALSE(motion.live());
  EXPECT_FALSE(skipShown());
  EXPECT_FALSE(host->ticking());
  move(QPoint(0, 0));
  EXPECT_EQ(host->target(), QPointF());

  // Switched off later: the one-time start happens then, step-in included.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  // The start was not used up while motion was reduced, so this sync still finds it to do.
  host->sync();
  EXPECT_TRUE(host->ticking());
  EXPECT_TRUE(host->entering());
  EXPECT_TRUE(motion.live());
}

// No frames while the host is hidden or the window minimised; the step-in
// goes on from where it stood.
TEST_F(BusImmersionTest, NoTicksWhileHiddenOrMinimised) {
  open(true);
  runFor(milliseconds(496));
  const double before = motion.enter();
  QSignalSpy spy(&motion, &BusMotion::changed);

  host->hide();
  EXPECT_FALSE(host->ticking());
  runFor(milliseconds(1000));
  EXPECT_EQ(spy.count(), 0);

  host->show();
  pumpEvents();
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::hidden);
  EXPECT_FALSE(host->ticking());
  runFor(milliseconds(1000));
  EXPECT_EQ(spy.count(), 0);
  EXPECT_DOUBLE_EQ(motion.enter(), before);

  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  EXPECT_TRUE(host->ticking());
  runFor(milliseconds(160));
  // Ten frames add 0.064. Had the hidden time counted for even one capped frame, it would add
  // another 0.04 and miss the tolerance.
  EXPECT_NEAR(motion.enter(), before + 0.16 / 2.5, 0.01);
}

TEST(BusOutsideTest, RouteChoosesWeatherAndLandscape) {
  auto route = [](QString world, std::optional<double> km = std::nullopt, std::optional<double> m = std::nullopt) {
    RouteFacts f;
    f.world = std::move(world);
    f.distanceKm = km;
    f.elevationM = m;
    return std::optional<RouteFacts>(f);
  };
  // A world's name can settle the landscape alone: France is mountains with no climb, London a
  // city even at 25 m per km. For Makuri Islands the climb decides: over 50 km, 800 m gives
  // mountains and 500 m coast. Watopia's 900 m over a distance of 0 stays coast.
  const struct {
    std::optional<RouteFacts> facts;
    const char* weather;
    const char* terrain;
  } cases[] = {
      {std::nullopt, "clear", "village"},
      {route("Richmond"), "overcast", "city"},
      {route("Scotland"), "rain", "village"},
      {route("Glasgow Crit City"), "rain", "city"},
      {route("London", 20, 500), "overcast", "city"},
      {route("Yorkshire", 30, 100), "overcast", "village"},
      {route("Innsbruck"), "clear", "mountains"},
      {route("France", 10, 0), "clear", "mountains"},
      {route("Makuri Islands", 50, 800), "clear", "mountains"},
      {route("Makuri Islands", 50, 500), "clear", "coast"},
      {route("Watopia", 0, 900), "clear", "coast"},
      {route("Bologna"), "clear", "city"},
      {route("New York"), "clear", "city"},
      {route(""), "clear", "village"},
  };
  for (const auto& c : cases) {
    const QString world = c.facts ? c.facts->world : QStringLiteral("(none)");
    EXPECT_EQ(weatherFor(c.facts), QLatin1String(c.weather)) << world.toStdString();
    EXPECT_EQ(terrainFor(c.facts), QLatin1String(c.terrain)) << world.toStdString();
  }
}

}  // namespace
}  // namespace qor::test
