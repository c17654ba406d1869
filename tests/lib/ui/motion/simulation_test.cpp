/*
 * Checks the spring and friction simulations as plain functions of time, then SimulatedValue,
 * which plays one of them frame by frame. The first tests ask a simulation directly for position,
 * speed and rest at chosen seconds, with no clock involved. The SimulatedValueTest cases take
 * their time from the fixture's virtual clock, so frames run only when a test advances it, and
 * FrameTicker's state shows whether a run is still being driven.
 */
#include "lib/ui/motion/frame_ticker.h"
#include "lib/ui/motion/simulation.h"
#include "tests/support/harness/test_helpers.h"

#include <QObject>

#include <cmath>

namespace qor {
namespace {

using namespace std::chrono_literals;

// The wardrobe's snap spring: damping ratio 0.82.
constexpr SpringDescription kSnap{1, 180, 22.00290889859793};

// With mass 1 and stiffness 100 the critical damping is 2 * sqrt(100) = 20, so the dampings 20 and
// 40 sit on and above the border, and kSnap lies below it. Each regime has its own closed formula,
// hence one spring for each.
TEST(SpringSimulationTest, StartsWhereReleasedAndSettlesOnItsEnd) {
  const struct {
    const char* name;
    SpringDescription spring;
  } springs[] = {
      {"underdamped", kSnap},
      {"critically damped", {1, 100, 20}},
      {"overdamped", {1, 100, 40}},
  };
  for (const auto& [name, spring] : springs) {
    SCOPED_TRACE(name);
    const SpringSimulation sim(spring, 2, 5, 3);
    EXPECT_NEAR(sim.x(0), 2, 1e-9);
    EXPECT_NEAR(sim.dx(0), 3, 1e-9);
    EXPECT_FALSE(sim.isDone(0));
    EXPECT_NEAR(sim.x(4), 5, 1e-3);
    EXPECT_TRUE(sim.isDone(4));
    // The derivative is the slope of the position.
    EXPECT_NEAR(sim.dx(0.1), (sim.x(0.1 + 1e-6) - sim.x(0.1 - 1e-6)) / 2e-6, 1e-4);
  }
}

TEST(SpringSimulationTest, AnUnderdampedSpringOvershootsOnce) {
  const SpringSimulation sim(kSnap, 0, 1, 0);
  double peak = 0;
  // The peak comes at about 0.41 s, so 2 s in steps of 5 ms covers it closely.
  for (double t = 0; t < 2; t += 0.005) peak = std::max(peak, sim.x(t));
  EXPECT_GT(peak, 1.0);
  EXPECT_LT(peak, 1.02);  // a ratio of 0.82 overshoots by about 1 %
}

TEST(FrictionSimulationTest, SlowsByItsDragAndRestsAtItsFinalPosition) {
  const FrictionSimulation sim(0.12, 2, 3);
  EXPECT_NEAR(sim.x(0), 2, 1e-12);
  EXPECT_NEAR(sim.dx(1), 3 * 0.12, 1e-12);
  // position + v / -ln 0.12: 2 + 1.41 for 3 items a second.
  EXPECT_NEAR(sim.finalX(), 2 + 3 / -std::log(0.12), 1e-12);
  // The literal pins the number itself, so a slip shared by the formula above and the code would
  // still show.
  EXPECT_NEAR(sim.finalX(), 3.4149, 1e-4);
  EXPECT_NEAR(sim.x(10), sim.finalX(), 1e-6);
  EXPECT_TRUE(sim.isDone(10));
}

class SimulatedValueTest : public test::VirtualTimeTest {};

TEST_F(SimulatedValueTest, FollowsItsSimulationFrameByFrameOnVirtualTime) {
  QObject owner;
  int changes = 0;
  SimulatedValue value(&owner, 0, [&] { ++changes; });
  // The run aims at 3 from rest at 0.
  value.animateWith(std::make_unique<SpringSimulation>(kSnap, 0, 3, 0));
  EXPECT_TRUE(value.isRunning());
  EXPECT_TRUE(FrameTicker::instance().isTicking());
  clock.advance(96ms);
  EXPECT_GT(value.value(), 0);
  EXPECT_LT(value.value(), 3);
  EXPECT_GT(changes, 0);
  clock.advance(3s);
  EXPECT_FALSE(value.isRunning());
  // Equality is exact here: the spring only nears its end, so the value has to be set to 3 when
  // the run finishes.
  EXPECT_EQ(value.value(), 3) << "a spring comes to rest exactly on its end";
  EXPECT_FALSE(FrameTicker::instance().isTicking());
}

TEST_F(SimulatedValueTest, ASetStopsTheRunAndAGoneOwnerStopsIt) {
  int changes = 0;
  {
    QObject owner;
    SimulatedValue value(&owner, 0, [&] { ++changes; });
    value.animateWith(std::make_unique<SpringSimulation>(kSnap, 0, 3, 0));
    value.setValue(1.5);
    EXPECT_FALSE(value.isRunning());
    EXPECT_EQ(value.value(), 1.5);
  }
  auto owner = std::make_unique<QObject>();
  SimulatedValue value(owner.get(), 0, [&] { ++changes; });
  value.animateWith(std::make_unique<SpringSimulation>(kSnap, 0, 3, 0));
  // The value outlives its owner from here on, which is the case under test.
  owner.reset();
  // Counted after the owner is gone, so changes reported earlier do not matter.
  const int before = changes;
  clock.advance(200ms);
  EXPECT_EQ(changes, before) << "no call back once the owner is gone";
  EXPECT_FALSE(value.isRunning());
}

}  // namespace
}  // namespace qor
