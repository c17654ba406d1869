/*
 * Checks easing curves against their own formula, then animated values that follow them frame by
 * frame. Time is virtual: a test advances the clock, the shared FrameTicker calls its clients, and
 * each value moves and notifies its owner. Because the ticker is one instance for the whole
 * process, tests also check that it goes idle and keeps no client once motion ends or an owner is
 * destroyed.
 */
#include "lib/ui/motion/animated_value.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/frame_ticker.h"
#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <cmath>

namespace qor {
namespace {

using namespace std::chrono_literals;

// The x and y of a curve at parameter t, to check the solver against the
// curve's own definition.
QPointF pointAt(const CubicBezier& c, double t) {
  // The end points are fixed at (0, 0) and (1, 1), so the first term of the cubic vanishes and the
  // last is plain t cubed.
  const double u = 1 - t;
  auto f = [&](double p1, double p2) { return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t; };
  return {f(c.x1(), c.x2()), f(c.y1(), c.y2())};
}

TEST(CubicBezierTest, SolvesEachNamedCurveExactly) {
  const struct {
    const char* name;
    CubicBezier curve;
  } curves[] = {
      {"standard", CubicBezier::standard()},
      {"emphasized decelerate", CubicBezier::emphasizedDecelerate()},
      {"emphasized accelerate", CubicBezier::emphasizedAccelerate()},
      {"ease-out-back", CubicBezier::easeOutBack()},
      {"ease-out", CubicBezier::easeOut()},
  };
  for (const auto& [name, curve] : curves) {
    SCOPED_TRACE(name);
    // The ends must be exact and not merely close, and input outside 0 to 1 is held to the nearest
    // end.
    EXPECT_EQ(curve(0), 0);
    EXPECT_EQ(curve(1), 1);
    EXPECT_EQ(curve(-0.5), 0);
    EXPECT_EQ(curve(1.5), 1);
    // Stepping by t gives a matching x and y without solving anything; the curve gets only x and
    // must arrive at the same y.
    for (double t = 0.01; t < 1; t += 0.01) {
      const QPointF p = pointAt(curve, t);
      EXPECT_NEAR(curve(p.x()), p.y(), 1e-6) << "at x " << p.x();
    }
  }
  EXPECT_NEAR(CubicBezier::standard()(0.5), 0.8778336048, 1e-6);  // by bisection to 1e-15
  EXPECT_NEAR(CubicBezier::linear()(0.37), 0.37, 1e-12);
}

TEST(CubicBezierTest, EaseOutBackOvershootsBeforeSettling) {
  double peak = 0;
  for (double x = 0; x <= 1; x += 0.005) peak = std::max(peak, CubicBezier::easeOutBack()(x));
  EXPECT_GT(peak, 1.05);
  EXPECT_LT(peak, 1.15);
}

// A widget that counts its paints and reads an animated value while it paints.
class Dial : public QWidget {
 public:
  Dial() { resize(40, 40); }
  // The dial owns the value, so each change asks the dial to repaint, and the paint then records
  // what was shown.
  AnimatedValue<double> angle{this, 0.0};
  QList<double> painted;

 protected:
  void paintEvent(QPaintEvent*) override { painted.append(angle.value()); }
};

class AnimatedValueTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // Forces full motion so that a reduced-motion setting on the test machine cannot make every
    // change instant.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
  }
  // The forced setting is global and would otherwise outlast the fixture.
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

TEST_F(AnimatedValueTest, MovesAlongItsCurveAndRepaintsItsOwnerEachFrame) {
  Dial dial;
  dial.show();
  // Paint events arrive only for an exposed window, so counting paints has to wait for this.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dial));
  dial.angle.setTarget(100, 160ms, CubicBezier::standard());
  EXPECT_TRUE(dial.angle.isAnimating());
  EXPECT_EQ(dial.angle.value(), 0);
  EXPECT_TRUE(FrameTicker::instance().isTicking());

  clock.advance(80ms);
  // 80 of 160 ms puts the curve at x = 0.5, which is about 87.8 and not 50.
  EXPECT_NEAR(dial.angle.value(), 100 * CubicBezier::standard()(0.5), 1e-9);
  QCoreApplication::processEvents();
  // Drops the paints caused by showing the window and by the earlier frame, so the next count
  // covers one frame only.
  dial.painted.clear();
  clock.advance(16ms);
  QCoreApplication::processEvents();
  EXPECT_EQ(dial.painted.size(), 1) << "one paint per frame";

  // 80 + 16 + 64 = 160 ms, the full duration, so the value must now be exactly the target.
  clock.advance(64ms);
  EXPECT_FALSE(dial.angle.isAnimating());
  EXPECT_EQ(dial.angle.value(), 100);
  EXPECT_FALSE(FrameTicker::instance().isTicking()) << "idle once nothing moves";
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(AnimatedValueTest, ANewTargetStartsFromTheValueShown) {
  Dial dial;
  dial.angle.setTarget(100, 160ms, CubicBezier::linear());
  clock.advance(80ms);
  // The new run starts from 50 with its own full 160 ms, so 80 ms later it is halfway from 50 to
  // 0, at 25.
  dial.angle.setTarget(0, 160ms, CubicBezier::linear());
  EXPECT_NEAR(dial.angle.value(), 50, 1e-9);
  clock.advance(80ms);
  EXPECT_NEAR(dial.angle.value(), 25, 1e-9);
  dial.angle.jumpTo(7);
  EXPECT_FALSE(dial.angle.isAnimating());
  EXPECT_EQ(dial.angle.value(), 7);
}

TEST_F(AnimatedValueTest, ReducedMotionMakesEveryChangeInstant) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  Dial dial;
  dial.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dial));
  QCoreApplication::processEvents();
  dial.painted.clear();
  dial.angle.setTarget(90, 300ms);
  EXPECT_FALSE(dial.angle.isAnimating());
  EXPECT_EQ(dial.angle.value(), 90);
  EXPECT_FALSE(FrameTicker::instance().isTicking());
  QCoreApplication::processEvents();
  // Exactly one entry also shows that no value between 0 and 90 was ever painted.
  EXPECT_EQ(dial.painted, QList<double>{90}) << "the instant change still repaints";
}

TEST_F(AnimatedValueTest, StopsWhenItsOwnerGoesAway) {
  // A value held outside its owner (a shared helper, say) never calls a dead owner.
  auto* owner = new QObject;
  int frames = 0;
  // The owner is a plain QObject with nothing to repaint, so the callback is what makes the frames
  // countable.
  AnimatedValue<QPointF> point(owner, QPointF(0, 0), [&] { ++frames; });
  point.setTarget(QPointF(10, 10), 200ms);
  clock.advance(32ms);
  const int before = frames;
  EXPECT_GT(before, 0);
  // The animation is only 32 ms into its 200, so any frame after this point would raise the count.
  delete owner;
  clock.advance(200ms);
  EXPECT_EQ(frames, before);
  EXPECT_FALSE(FrameTicker::instance().isTicking());
}

TEST_F(AnimatedValueTest, AWidgetDestroyedMidwayLeavesNoClient) {
  auto dial = std::make_unique<Dial>();
  dial->angle.setTarget(1, 500ms);
  // One client also shows that no earlier test left its own behind.
  EXPECT_EQ(FrameTicker::instance().clientCount(), 1);
  dial.reset();
  EXPECT_EQ(FrameTicker::instance().clientCount(), 0);
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(AnimatedValueTest, ColoursMixPerChannelAndClampOnOvershoot) {
  QObject owner;
  AnimatedValue<QColor> colour(&owner, QColor(0, 0, 0));
  colour.setTarget(QColor(200, 100, 0), 160ms, CubicBezier::linear());
  clock.advance(80ms);
  EXPECT_EQ(colour.value(), QColor(100, 50, 0));
  // 250 * 1.2 is 300, which is held to the channel limit of 255.
  EXPECT_EQ(motionLerp(QColor(0, 0, 0), QColor(250, 0, 0), 1.2).red(), 255);
}

// Clients that remove others or add themselves during a frame.
struct Client final : FrameClient {
  std::function<void()> action;
  int frames = 0;
  void onFrame(Micros) override {
    ++frames;
    // The action runs inside the ticker's own pass over its clients, which is what lets a test
    // change the list midway.
    if (action) action();
  }
};

TEST_F(AnimatedValueTest, TickerToleratesChangesDuringAFrame) {
  auto& ticker = FrameTicker::instance();
  Client a, b, c;
  a.action = [&] {
    ticker.remove(&b);
    ticker.add(&c);
  };
  // The order matters: a is added before b, so it runs first and can remove b before b's turn.
  ticker.add(&a);
  ticker.add(&b);
  clock.advance(16ms);
  EXPECT_EQ(a.frames, 1);
  EXPECT_EQ(b.frames, 0) << "removed before its turn";
  EXPECT_EQ(c.frames, 0) << "added during the frame: from the next one on";
  // Without this, the second frame would repeat the removal and the addition.
  a.action = nullptr;
  clock.advance(16ms);
  EXPECT_EQ(c.frames, 1);
  // The ticker was given the addresses of local objects and outlives them, so both must be removed
  // before the test returns.
  ticker.remove(&a);
  ticker.remove(&c);
  EXPECT_FALSE(ticker.isTicking());
}

}  // namespace
}  // namespace qor
