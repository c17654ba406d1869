// The team car's sound: its switch in the preferences, and the loops kept
// in line with the frame's foreground flag even when a start or a stop is
// still on its way.
#include "app/features/ds_live/services/car_ambience.h"

#include "app/core/audio/qt_audio_backend.h"
#include "app/core/moments/qor_feel_settings.h"
#include "lib/base/async.h"
#include "lib/base/prefs.h"
#include "tests/support/harness/test_helpers.h"

#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qor {
namespace {

// Loops an asset from the moment start is called; with `hold` set each call
// completes only when the test releases it, as a slow audio device would.
class PendingAmbiencePlayer : public CarAmbiencePlayer {
 public:
  QStringList calls;
  QList<double> volumes;
  // Follows the calls, not their completion: an asset is in the set from the moment start is
  // called and out of it as soon as stop is called, even while either still waits.
  QSet<QString> looping;
  // Calls still waiting, oldest first. A copy of a Completer shares its state with the original,
  // so completing the one taken from this list resumes the coroutine that holds the other.
  QList<Completer<>> pending;
  bool hold = false;
  bool failStarts = false;

  QCoro::Task<> start(QString asset, double volume) override {
    calls << u"start " + asset.section(u'/', -1);
    volumes << volume;
    looping.insert(asset);
    co_await wait();
    // Thrown after the asset was added to `looping`, so a failed start still counts as a loop that
    // may be sounding and has to be stopped.
    if (failStarts) throw std::runtime_error("no audio device");
  }
  QCoro::Task<> stop(QString asset) override {
    calls << u"stop " + asset.section(u'/', -1);
    looping.remove(asset);
    co_await wait();
  }
  // Completes the oldest call still waiting.
  void release() {
    // A fatal assertion in a helper returns from the helper only; the test that called it goes on.
    ASSERT_FALSE(pending.isEmpty());
    // Taken off the list before it completes, because completing resumes the waiting sequence,
    // which may call the player again and append to this same list.
    Completer<> next = pending.takeFirst();
    next.complete();
  }

 private:
  QCoro::Task<> wait() {
    if (!hold) co_return;
    pending << Completer<>();
    // The coroutine keeps its own copy, since release() removes the list entry while this wait is
    // still suspended.
    const Completer<> mine = pending.back();
    co_await mine.future();
  }
};

// A store whose every read and write fails.
class FailingPrefs : public Prefs {
 protected:
  const QJsonObject& values() const override { throw std::runtime_error("store unreadable"); }
  void replaceValues(QJsonObject) override { throw std::runtime_error("store unwritable"); }
};

class CarAmbienceTest : public test::VirtualTimeTest {
 protected:
  // CarAmbience is one instance for the whole program, so its state is cleared before this test's
  // player is set. The store comes first, so that nothing reads or writes another one.
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPrefsForTesting(&store);
    ambience().resetForTesting();
    ambience().setPlayer(player);
  }
  void TearDown() override {
    ambience().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    // The store is a member of the fixture and dies with it, so the global pointer to it must be
    // dropped here.
    setPrefsForTesting(nullptr);
  }
  static CarAmbience& ambience() { return CarAmbience::instance(); }
  // Sets the value directly instead of through set(), which would also save it and bring the loops
  // in line.
  void switchOn() { ambience().enabled().setValue(true); }

  MemoryPrefs store;
  std::shared_ptr<PendingAmbiencePlayer> player = std::make_shared<PendingAmbiencePlayer>();
};

TEST_F(CarAmbienceTest, BothLoopsAtTheirShareOfTheVolumeAndSyncsForTheSameStateStartNothingTwice) {
  QorFeelSettings::instance().volume().setValue(0.5);
  switchOn();
  test::run(ambience().sync(true));
  test::run(ambience().sync(true));
  EXPECT_EQ(player->calls, QStringList({"start engine_hum.wav", "start convoy_chatter.mp3"}));
  ASSERT_EQ(player->volumes.size(), 2);
  // The engine plays at 0.22 and the chatter at 0.10 of the user's volume: 0.5 × 0.22 = 0.11 and
  // 0.5 × 0.10 = 0.05.
  EXPECT_DOUBLE_EQ(player->volumes[0], 0.11);
  EXPECT_DOUBLE_EQ(player->volumes[1], 0.05);
  EXPECT_TRUE(ambience().playing());

  test::run(ambience().sync(false));
  EXPECT_EQ(player->calls.mid(2), QStringList({"stop engine_hum.wav", "stop convoy_chatter.mp3"}));
  EXPECT_TRUE(player->looping.isEmpty());
  EXPECT_FALSE(ambience().playing());
}

// The app going to the background while the engine start is still awaited
// must not leave the chatter looping once that start completes.
TEST_F(CarAmbienceTest, AStopWhileTheEngineStartsIsAwaitedLeavesNothingLooping) {
  switchOn();
  player->hold = true;
  // Runs as far as the player's wait for the engine. The second sync then only records the new
  // wish, because the first sequence is still under way.
  QCoro::Task<> start = ambience().sync(true);
  QCoro::Task<> stop = ambience().sync(false);
  EXPECT_FALSE(ambience().playing()) << "set at once";
  EXPECT_EQ(player->calls, QStringList({"start engine_hum.wav"})) << "one sequence at a time";

  // Completes the engine start. The running sequence sees that silence is now wanted and calls
  // stop, which waits in turn; the next release completes that stop.
  player->release();
  EXPECT_EQ(player->calls, QStringList({"start engine_hum.wav", "stop engine_hum.wav"}))
      << "the superseded start stops what it started and never begins the chatter";
  player->release();
  EXPECT_TRUE(player->pending.isEmpty());
  EXPECT_TRUE(player->looping.isEmpty());
  EXPECT_TRUE(start.isReady() && stop.isReady()) << "both syncs end once the loops are in line";
}

TEST_F(CarAmbienceTest, OffAndOnAgainWhileTheEngineStartsStartsEachLoopOnce) {
  switchOn();
  player->hold = true;
  QCoro::Task<> first = ambience().sync(true);
  QCoro::Task<> hidden = ambience().sync(false);
  QCoro::Task<> back = ambience().sync(true);
  // The wish went off and on again before the sequence could look at it, so no stop is called.
  // This release completes the engine start and the next one the chatter start.
  player->release();
  player->release();
  EXPECT_EQ(player->calls, QStringList({"start engine_hum.wav", "start convoy_chatter.mp3"}));
  EXPECT_EQ(player->looping.size(), 2);
  EXPECT_TRUE(back.isReady());

  // A start arriving while the stop is awaited starts both loops again afterwards.
  QCoro::Task<> off = ambience().sync(false);
  QCoro::Task<> on = ambience().sync(true);
  // Completes the engine's stop. As sound is wanted again, the sequence turns back before it
  // reaches the chatter and starts only the engine.
  player->release();
  EXPECT_EQ(player->calls.mid(2), QStringList({"stop engine_hum.wav", "start engine_hum.wav"}));
  player->release();
  EXPECT_EQ(player->looping.size(), 2) << "the chatter was never stopped, the engine is back";
  EXPECT_TRUE(player->pending.isEmpty());
  EXPECT_TRUE(on.isReady());
}

TEST_F(CarAmbienceTest, TheSwitchIsStoredAndPlaysOnlyInTheForeground) {
  // The second argument is the foreground flag. The choice is saved although nothing may play yet;
  // the later sync(true) is what starts the loops.
  test::run(ambience().set(true, false));
  EXPECT_EQ(store.getBool("ds_live_car_sound"), true);
  EXPECT_TRUE(player->calls.isEmpty()) << "nothing plays while the app is in the background";
  test::run(ambience().sync(true));
  EXPECT_EQ(player->looping.size(), 2);
  test::run(ambience().set(false, true));
  EXPECT_TRUE(player->looping.isEmpty());

  test::run(ambience().load());
  EXPECT_FALSE(ambience().enabled().value());
  // Written behind the switch's back, so only a fresh load can turn the value on.
  store.setBool("ds_live_car_sound", true);
  test::run(ambience().load());
  EXPECT_TRUE(ambience().enabled().value());
}

TEST_F(CarAmbienceTest, AFailingStoreOrPlayerLeavesTheSoundOffOrTheSequenceWhole) {
  store.setString("ds_live_car_sound", "yes");
  test::run(ambience().load());
  EXPECT_FALSE(ambience().enabled().value()) << "a value of another type reads as missing";

  FailingPrefs failing;
  setPrefsForTesting(&failing);
  test::run(ambience().load());
  EXPECT_FALSE(ambience().enabled().value());
  test::run(ambience().sync(true));
  EXPECT_TRUE(player->calls.isEmpty()) << "the sound stays off";

  player->failStarts = true;
  // The save and both starts fail in this one call, and none of the errors may come out of it.
  test::run(ambience().set(true, true));
  EXPECT_TRUE(ambience().enabled().value()) << "the failed save keeps this run's choice";
  EXPECT_EQ(player->calls, QStringList({"start engine_hum.wav", "start convoy_chatter.mp3"}))
      << "a failing start does not end the sequence";
  EXPECT_TRUE(ambience().playing());
  test::run(ambience().sync(false));
  EXPECT_TRUE(player->looping.isEmpty()) << "the loops that failed to confirm are stopped too";
  // `failing` is a local object and is gone before TearDown runs, so the global pointer has to
  // leave it here.
  setPrefsForTesting(&store);
}

// Uses the real asset names instead of the recording player, which accepts any name.
TEST(CarAmbienceAssetsTest, BothLoopsAreAmongTheAppsSounds) {
  EXPECT_NO_THROW(test::run(requireSoundAsset(CarAmbience::engineHum())));
  EXPECT_NO_THROW(test::run(requireSoundAsset(CarAmbience::convoyChatter())));
}

}  // namespace
}  // namespace qor
