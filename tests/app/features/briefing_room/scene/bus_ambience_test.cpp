// The bus sound: the switch, the count of open bus views, and the player
// calls they make, one at a time even when the player is slow.
#include "app/features/briefing_room/scene/bus_ambience.h"

#include "lib/base/async.h"
#include "tests/support/harness/test_helpers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

namespace qor::test {
namespace {

// Notes every call; while `held`, each call waits until the test lets it go.
class NotingPlayer : public AmbiencePlayer {
 public:
  QCoro::Task<> start(QString asset, double volume) override {
    calls << QStringLiteral("start %1 %2").arg(asset).arg(volume);
    return finish();
  }
  QCoro::Task<> stop() override {
    calls << QStringLiteral("stop");
    return finish();
  }
  // Lets the oldest waiting call complete (or fail).
  void release(bool fail = false) {
    Completer<> next = waiting.front();
    waiting.pop_front();
    if (fail)
      next.fail(std::make_exception_ptr(std::runtime_error("no audio device")));
    else
      next.complete();
  }

  QStringList calls;
  bool held = false;
  std::deque<Completer<>> waiting;

 private:
  QCoro::Task<> finish() {
    if (!held) co_return;
    Completer<> gate;
    waiting.push_back(gate);
    co_await gate;
  }
};

const QString kStart = QStringLiteral("start assets/sounds/bus_ambience.m4a 0.32");
const QString kStop = QStringLiteral("stop");

class BusAmbienceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BusAmbience::instance().resetForTesting();
    BusAmbience::setPlayer(player);
  }
  void TearDown() override {
    while (!player->waiting.empty()) player->release();
    BusAmbience::instance().resetForTesting();
  }
  BusAmbience& bus = BusAmbience::instance();
  std::shared_ptr<NotingPlayer> player = std::make_shared<NotingPlayer>();
};

TEST_F(BusAmbienceTest, PlaysWhileSwitchedOnAndAViewIsOpen) {
  EXPECT_FALSE(bus.on()) << "every run starts with the sound off";
  bus.enter();
  EXPECT_TRUE(player->calls.isEmpty()) << "off: silent";
  bus.leave();

  bus.toggle();
  EXPECT_TRUE(bus.on());
  EXPECT_TRUE(player->calls.isEmpty()) << "on with no view open plays nothing";
  bus.enter();
  EXPECT_EQ(player->calls, QStringList{kStart});

  // Two briefing screens: the first to close keeps the loop.
  bus.enter();
  bus.leave();
  EXPECT_EQ(player->calls, QStringList{kStart});
  EXPECT_EQ(bus.openViews(), 1);

  // Off and on again while a screen is open.
  bus.toggle();
  bus.toggle();
  EXPECT_EQ(player->calls, (QStringList{kStart, kStop, kStart}));

  bus.leave();
  EXPECT_EQ(player->calls, (QStringList{kStart, kStop, kStart, kStop}));
  EXPECT_FALSE(bus.playing());
}

TEST_F(BusAmbienceTest, LeavingNeverCountsBelowZero) {
  bus.leave();
  bus.leave();
  EXPECT_EQ(bus.openViews(), 0);
  bus.toggle();
  bus.enter();
  EXPECT_EQ(bus.openViews(), 1);
  EXPECT_EQ(player->calls, QStringList{kStart}) << "one enter after surplus leaves opens one view";
  bus.leave();
  EXPECT_EQ(bus.openViews(), 0);
  EXPECT_EQ(player->calls, (QStringList{kStart, kStop}));
}

// A slow player: a stop asked for while a start is under way comes after it,
// and a start that completes after the sound was switched off is stopped
// at once.
TEST_F(BusAmbienceTest, StartsAndStopsRunOneAtATime) {
  player->held = true;
  bus.toggle();
  bus.enter();
  EXPECT_EQ(player->calls, QStringList{kStart});
  bus.toggle();  // off while the start is awaited
  bus.toggle();  // and on again
  bus.toggle();  // and off
  EXPECT_EQ(player->calls, QStringList{kStart}) << "nothing overtakes the running start";
  player->release();
  EXPECT_EQ(player->calls, (QStringList{kStart, kStop}));
  player->release();
  EXPECT_EQ(player->calls, (QStringList{kStart, kStop}));
  EXPECT_FALSE(bus.playing());

  // On, then off and on while the start runs: the loop ends up playing.
  bus.toggle();
  bus.toggle();
  bus.toggle();
  player->release();
  EXPECT_EQ(player->calls, (QStringList{kStart, kStop, kStart}));
  EXPECT_TRUE(bus.playing());

  // The last view leaves and a new one enters while the stop runs.
  bus.leave();
  bus.enter();
  player->release();
  EXPECT_EQ(player->calls, (QStringList{kStart, kStop, kStart, kStop, kStart}));
  player->release();
  EXPECT_TRUE(player->waiting.empty());
  EXPECT_TRUE(bus.playing());
}

TEST_F(BusAmbienceTest, AFailedStartKeepsTheSwitchOn) {
  player->held = true;
  bus.enter();
  bus.toggle();
  player->release(true);
  EXPECT_TRUE(bus.on());
  bus.leave();
  EXPECT_EQ(player->calls, (QStringList{kStart, kStop})) << "the sequence goes on after a failure";
  player->release();
}

TEST_F(BusAmbienceTest, TheToggleFollowsTheSwitch) {
  BusSoundToggle toggle;
  EXPECT_EQ(toggle.objectName(), QStringLiteral("bus-sound"));
  EXPECT_EQ(toggle.toolTip(), QStringLiteral("Bus sound off \u2014 tap to hear the bus"));
  EXPECT_GE(toggle.minimumWidth(), 44);
  EXPECT_GE(toggle.minimumHeight(), 44);
  bus.enter();
  toggle.click();
  EXPECT_TRUE(bus.on());
  EXPECT_EQ(toggle.toolTip(), QStringLiteral("Bus sound on \u2014 tap to mute"));
  EXPECT_EQ(player->calls, QStringList{kStart});
  toggle.click();
  EXPECT_EQ(toggle.toolTip(), QStringLiteral("Bus sound off \u2014 tap to hear the bus"));
  bus.leave();
}

}  // namespace
}  // namespace qor::test
