/*
 * Checks how parts of a big moment find their time. A part looks up through its parents for the
 * nearest clock, takes the controller that clock hands down and maps the controller's value onto
 * its own interval; with no controller it shows its final state. The tests cover that lookup, the
 * values part way through, reparenting, reduced motion, and the painters' sizes and the interval
 * function on their own.
 */
#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_tick_painter.h"
#include "app/core/feedback/ring_painter.h"

#include "lib/ui/reduce_motion.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace qor {
namespace {

class MomentClockTest : public test::VirtualTimeTest {
 protected:
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

TEST_F(MomentClockTest, OutsideAMomentPartsShowTheirFinalState) {
  QWidget root;
  auto* rise = new QorMomentRise(new QLabel(QStringLiteral("Signed")), 0.2, 0.6, &root);
  auto* ring = new QorCheckRing(32, Qt::green, &root);
  root.show();
  EXPECT_EQ(QorMomentClock::of(rise), nullptr);
  EXPECT_EQ(rise->value(), 1);
  // A part at rest carries no graphics effect, so it is painted directly.
  EXPECT_EQ(rise->effect(), nullptr);
  EXPECT_EQ(ring->ringProgress(), 1);
  EXPECT_EQ(ring->tickProgress(), 1);
}

TEST_F(MomentClockTest, PartsTimeTheirEntranceAgainstTheEnclosingClock) {
  QorMomentController controller(1000ms);
  auto* content = new QWidget;
  // Created without a parent; adding them to the layout gives them to the content widget, which
  // puts them below the clock.
  auto* rise = new QorMomentRise(new QLabel(QStringLiteral("Signed")), 0.2, 0.6);
  auto* ring = new QorCheckRing(20, Qt::green);
  auto* layout = new QVBoxLayout(content);
  layout->addWidget(rise);
  layout->addWidget(ring);
  // This local hides the fixture's virtual clock of the same name, which is why time is advanced
  // through this->clock below.
  QorMomentClock clock(content);
  clock.show();
  EXPECT_EQ(rise->value(), 1);  // a clock without a controller hands down none

  clock.setController(&controller);
  EXPECT_EQ(QorMomentClock::of(ring), &controller);
  controller.start();
  EXPECT_EQ(rise->value(), 0);
  EXPECT_EQ(rise->opacity(), 0);
  EXPECT_DOUBLE_EQ(rise->dy(), 8);
  EXPECT_EQ(ring->ringProgress(), 0);

  // At 0.4 of the 1000 ms the rise, which runs from 0.2 to 0.6, is at (0.4 - 0.2) / 0.4 = 0.5
  // before easing. The ring is at 0.8 of its own run.
  this->clock.advance(400ms);  // the rise half way, the ring eased past half, the tick started
  EXPECT_NEAR(rise->value(), CubicBezier::emphasizedDecelerate()(0.5), 1e-9);
  EXPECT_NEAR(rise->dy(), (1 - rise->value()) * 8, 1e-9);
  EXPECT_NEAR(ring->ringProgress(), CubicBezier::standard()(0.8), 1e-9);
  EXPECT_NEAR(ring->tickProgress(), CubicBezier::standard()(0.125), 1e-9);

  int completed = 0;
  QObject::connect(&controller, &QorMomentController::completed, &clock, [&] { ++completed; });
  // 400 + 700 = 1100 ms, past the end, and completion must be reported exactly once.
  this->clock.advance(700ms);
  EXPECT_FALSE(controller.isRunning());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(rise->value(), 1);
  EXPECT_EQ(rise->effect(), nullptr);

  clock.setController(nullptr);
  EXPECT_EQ(QorMomentClock::of(ring), nullptr);
  EXPECT_EQ(ring->tickProgress(), 1);
}

TEST_F(MomentClockTest, TheNearestClockWinsAndAViewMovedIntoAClockFollowsIt) {
  QorMomentController outer(1000ms), inner(1000ms);
  QorMomentClock outerClock(new QWidget);
  auto* innerClock = new QorMomentClock(nullptr, outerClock.child());
  outerClock.setController(&outer);
  auto* ring = new QorCheckRing(16, Qt::green, innerClock);
  EXPECT_EQ(QorMomentClock::of(ring), nullptr);  // the inner clock hands down none
  innerClock->setController(&inner);
  EXPECT_EQ(QorMomentClock::of(ring), &inner);

  ring->setParent(outerClock.child());
  // The two controllers are set apart on purpose: following the inner one would leave the ring at
  // 0, following the outer one gives the eased half.
  inner.seek(0);
  outer.seek(0.25);
  EXPECT_NEAR(ring->ringProgress(), CubicBezier::standard()(0.5), 1e-9);
}

TEST_F(MomentClockTest, WithMotionReducedTheClockCompletesAtOnce) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  QorMomentController controller(1000ms);
  int completed = 0;
  QObject::connect(&controller, &QorMomentController::completed, &controller, [&] { ++completed; });
  controller.start();
  EXPECT_FALSE(controller.isRunning());
  EXPECT_EQ(controller.value(), 1);
  EXPECT_EQ(completed, 1);
}

TEST(MomentPaintersTest, ACheckRingOfThirtyTwoHasARingOfTwentyNineAndAThreePointTwoTick) {
  EXPECT_DOUBLE_EQ(RingPainter::diameter(QSizeF(32, 32)), 29);
  EXPECT_DOUBLE_EQ((QorTickPainter{1, Qt::green, 0.1}.strokeWidth(QSizeF(32, 32))), 3.2);
  // The shortest side is 50, so the tick's square starts at x = (100 - 50) / 2 = 25 and the points
  // are fractions of 50, such as 0.18 * 50 = 9.
  const QPainterPath tick = QorTickPainter::path(QSizeF(100, 50));  // centred on the shortest side
  EXPECT_EQ(tick.elementAt(0), QPointF(25 + 9, 27));
  EXPECT_EQ(tick.elementAt(2), QPointF(25 + 42, 14));
}

TEST(MomentPaintersTest, TheIntervalClampsAndEases) {
  EXPECT_EQ(qorMomentInterval(0.1, 0.3, 0.75), 0);
  EXPECT_EQ(qorMomentInterval(0.9, 0.3, 0.75), 1);
  // (0.525 - 0.3) / (0.75 - 0.3) = 0.225 / 0.45 = 0.5.
  EXPECT_DOUBLE_EQ(qorMomentInterval(0.525, 0.3, 0.75), 0.5);
}

}  // namespace
}  // namespace qor
