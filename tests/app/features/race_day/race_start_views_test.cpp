// The countdown, the live chip and the start lights on virtual time.
#include "app/core/moments/qor_moment_kinds.h"
#include "app/features/race_day/views/race_start_views.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "lib/ui/reduce_motion.h"

namespace qor {
namespace {

using namespace std::chrono_literals;

// A start placed some seconds ahead of now() is reached when a test moves the virtual clock, not
// by waiting. Both once keys come from the one subject, so a test can ask the ledger whether the
// lights or the chip it built have claimed their moment.
class RaceStartViewsTest : public test::EconomyViewTest {
 protected:
  QDateTime now() const { return clock.nowDateTime(); }
  QString subject = QStringLiteral("stage:s4");
  QString lightsKey() const { return moment::startLights.onceKey(subject); }
  QString liveKey() const { return moment::raceLive.onceKey(subject); }
  // Settles after moving the clock, so the widgets have caught up before the next expectation
  // reads them.
  void advance(std::chrono::milliseconds d) {
    clock.advance(d);
    settle();
  }
};

TEST(StartLightsPattern, OneMoreRedEvery200MsThenAllGreen) {
  const struct {
    double x;
    int reds;
    bool green;
  } steps[] = {{0.0, 0, false}, {0.17, 1, false}, {0.5, 3, false}, {0.67, 4, false}, {0.82, 4, false}, {5.0 / 6.0, 0, true}, {1.0, 0, true}};
  // The steps fit one more red for each sixth of the run: 0.17 * 6 = 1.02 gives one, 0.82 * 6 =
  // 4.92 still gives four, and at 5/6, where a fifth red would come, the five lights turn green
  // together.
  for (const auto& s : steps) {
    int reds = 0;
    int greens = 0;
    for (int i = 0; i < 5; ++i) {
      reds += StartLights::lightAt(i, s.x, true) == StartLightState::red;
      greens += StartLights::lightAt(i, s.x, true) == StartLightState::green;
    }
    EXPECT_EQ(reds, s.reds) << s.x;
    EXPECT_EQ(greens, s.green ? 5 : 0) << s.x;
  }
  EXPECT_EQ(StartLights::lightAt(0, 1.0, false), StartLightState::off) << "before the start every light is off";
}

TEST_F(RaceStartViewsTest, WatchingTheStartRunsTheLightsOnceAndTheCountdownTurns) {
  const QDateTime start = now().addSecs(5);
  auto* countdown = place(new RaceDayCountdown(start));
  auto* lights = place(new StartLights(start, subject));
  auto* chip = place(new RaceLiveChip(start, subject));
  EXPECT_EQ(countdown->text(), "Starts in 00:05");
  EXPECT_FALSE(countdown->started());
  EXPECT_FALSE(lights->started());
  EXPECT_EQ(chip->width(), 0) << "not live yet";
  advance(3s);
  EXPECT_EQ(countdown->text(), "Starts in 00:02");
  // The first step lands exactly on the start, the next goes 300 ms into it, so the lights are
  // caught running: started, key claimed, value still below 1.0.
  advance(2s);
  advance(300ms);
  EXPECT_TRUE(countdown->started());
  EXPECT_TRUE(lights->started());
  EXPECT_TRUE(ledger.isSeen(lightsKey()));
  EXPECT_LT(lights->value(), 1.0) << "the run plays";
  EXPECT_GT(chip->width(), 0);
  EXPECT_TRUE(chip->pulses()) << "the first time this user sees the race live";
  advance(1300ms);
  EXPECT_EQ(lights->light(4), StartLightState::green);

  // Reopened later: green at once, nothing claimed again, no pulse.
  auto* again = place(new StartLights(start, subject));
  auto* chipAgain = place(new RaceLiveChip(start, subject));
  EXPECT_TRUE(again->started());
  // No time passes between place() and this line. The key claimed by the first lights makes the
  // second ones begin at the end of the run.
  EXPECT_EQ(again->value(), 1.0);
  EXPECT_FALSE(chipAgain->pulses());
}

TEST_F(RaceStartViewsTest, TheChipShowsForThreeHoursBothEndsIncluded) {
  const QDateTime start = now();
  EXPECT_TRUE(RaceLiveChip::isLive(start, start));
  EXPECT_TRUE(RaceLiveChip::isLive(start, start.addSecs(10'800)));
  // Three hours are 10'800 s, so one millisecond more is the first moment outside the window.
  EXPECT_FALSE(RaceLiveChip::isLive(start, start.addMSecs(10'800'001)));
  EXPECT_FALSE(RaceLiveChip::isLive(start, start.addMSecs(-1)));
  // Begins one second inside the window; the two seconds below bring the race's age to 10'801 s.
  // The test calls refresh() itself to have the chip look at the clock again.
  auto* chip = place(new RaceLiveChip(start.addSecs(-10'799), subject));
  EXPECT_GT(chip->width(), 0);
  advance(2s);
  chip->refresh();
  EXPECT_EQ(chip->width(), 0) << "a rebuild past three hours hides it";
}

TEST_F(RaceStartViewsTest, WithReducedMotionTheLightsJumpToGreen) {
  // The override is set by a free function, not by the fixture, so the last line of the test
  // clears it. The checks between are EXPECTs, which do not return early and skip that.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  const QDateTime start = now().addSecs(1);
  auto* lights = place(new StartLights(start, subject));
  // This is 300 ms after the start, the same point at which the lights with motion are still below
  // 1.0.
  advance(1300ms);
  EXPECT_TRUE(lights->started());
  EXPECT_EQ(lights->value(), 1.0);
  EXPECT_TRUE(ledger.isSeen(lightsKey()));
  setPlatformReduceMotionForTesting(std::nullopt);
}

TEST_F(RaceStartViewsTest, AnUnknownStartNeverStartsAndClaimsNothing) {
  auto* countdown = place(new RaceDayCountdown(std::nullopt));
  auto* lights = place(new StartLights(std::nullopt, subject));
  auto* chip = place(new RaceLiveChip(std::nullopt, subject));
  // Ten seconds would carry a known start well past its run, so what stays off here does so for
  // want of a start time.
  advance(10s);
  EXPECT_EQ(countdown->width(), 0);
  EXPECT_EQ(countdown->text(), QString());
  EXPECT_FALSE(lights->started());
  EXPECT_EQ(lights->light(0), StartLightState::off);
  EXPECT_EQ(chip->width(), 0);
  EXPECT_FALSE(ledger.isSeen(lightsKey()));
  EXPECT_FALSE(ledger.isSeen(liveKey()));
}

}  // namespace
}  // namespace qor
