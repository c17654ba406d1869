/*
 * Checks where the rider stands on the season's stages and when it rides to the current one. The
 * tests put the stage last seen into an in-memory store under the rider's id, build and show the
 * rider, then compare its position and the stored value. Time comes from a virtual clock, so a
 * ride moves only when a test advances it.
 */
#include "app/core/widgets/season_rider.h"
#include "lib/base/prefs.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {
namespace {

using namespace std::chrono_literals;

class SeasonRiderTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    setPrefsForTesting(&store);
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
  }
  void TearDown() override {
    // The store is a member of this fixture, so the global pointer is cleared before the fixture
    // is destroyed.
    setPrefsForTesting(nullptr);
    setPlatformReduceMotionForTesting(std::nullopt);
    test::ThemeStateTest::TearDown();
  }
  VirtualClock clock;
  MemoryPrefs store;
};

TEST_F(SeasonRiderTest, Placement) {
  SeasonRider rider(QStringLiteral("s-place"), 1, 10, 400);
  EXPECT_NEAR(rider.stageCentre(1), 17.3, 1e-9);
  // The rider stands 11 to the left of its stage's centre: 17.3 - 11 = 6.3.
  EXPECT_NEAR(rider.riderX(), 6.3, 1e-9);
  EXPECT_EQ(rider.accessibleName(), QStringLiteral("You are at stage 1"));
}

TEST_F(SeasonRiderTest, RidesForwardOnceFromTheStageSeenBefore) {
  store.setString(QStringLiteral("qor_moments_mem:season_stage:s1"), QStringLiteral("1"));
  SeasonRider rider(QStringLiteral("s1"), 3, 8, 400);
  rider.show();
  ASSERT_TRUE(rider.isRiding());
  EXPECT_EQ(rider.rideStart(), 1);
  EXPECT_NEAR(rider.riderX(), rider.stageCentre(1) - 11, 0.5);
  clock.advance(450ms);
  EXPECT_GT(rider.riderX(), rider.stageCentre(1) - 11);
  // 450 ms and 500 ms make 950 ms, by which time the ride is over and the rider rests exactly at
  // stage 3.
  clock.advance(500ms);
  EXPECT_FALSE(rider.isRiding());
  EXPECT_DOUBLE_EQ(rider.riderX(), rider.stageCentre(3) - 11);
  EXPECT_EQ(store.getString(QStringLiteral("qor_moments_mem:season_stage:s1")), QStringLiteral("3"));
}

TEST_F(SeasonRiderTest, NoRide) {
  SeasonRider first(QStringLiteral("s2"), 3, 8, 400);
  first.show();
  EXPECT_FALSE(first.isRiding()) << "nothing stored yet";
  // Stage 5 is stored but the rider is at 3, so a ride would have to go back.
  store.setString(QStringLiteral("qor_moments_mem:season_stage:s3"), QStringLiteral("5"));
  SeasonRider behind(QStringLiteral("s3"), 3, 8, 400);
  behind.show();
  EXPECT_FALSE(behind.isRiding()) << "never backwards";
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  store.setString(QStringLiteral("qor_moments_mem:season_stage:s4"), QStringLiteral("1"));
  SeasonRider reduced(QStringLiteral("s4"), 3, 8, 400);
  reduced.show();
  EXPECT_FALSE(reduced.isRiding());
  EXPECT_EQ(store.getString(QStringLiteral("qor_moments_mem:season_stage:s4")), QStringLiteral("3"))
      << "the stage is stored: skipped, not postponed";
}

}  // namespace
}  // namespace qor
