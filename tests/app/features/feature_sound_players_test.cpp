/*
 * Checks how the bus ambience, the car ambience and the radio chain drive audio players, using
 * backends that take notes instead of making sound. Each test has a backend in place through
 * setAudioBackendForTesting, lets the code under test create its players from it, and then reads
 * what the backend or its players noted. The fixture installs a silent backend; tests that look at
 * the audio context or decide when a clip ends put their own in its place before they build the
 * chain. Tasks are run to their end with test::run, or detached where the test has to act while
 * the chain is still waiting.
 */
#include <utility>

#include "app/core/audio/audio_player.h"
#include "app/core/feature/feature_registry.h"
#include "app/features/briefing_room/scene/bus_ambience.h"
#include "app/features/ds_live/services/asset_chain_radio_player.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {

void installBriefingRoomFeature(FeatureRegistry& registry);
void installDsLiveFeature(FeatureRegistry& registry);

namespace {

class FeatureSoundPlayersTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setAudioBackendForTesting(&backend);
  }
  // The global pointer refers to the fixture's own member, so it is cleared before the fixture
  // goes away. The same call drops a backend that a test installed over this one.
  void TearDown() override { setAudioBackendForTesting(nullptr); }
  SilentAudioBackend backend;
};

TEST_F(FeatureSoundPlayersTest, TheBusStopsTheLastStartedAssetAndNothingBeforeAStart) {
  FeatureRegistry registry;
  installBriefingRoomFeature(registry);
  installDsLiveFeature(registry);
  // Only the sound player step of the startup runs. The stop after it must be harmless, and
  // neither may create a player: the count stays 0 until the first start.
  test::run(registry.runStartup(StartupStep::soundPlayers));
  test::run(BusAmbience::player().stop());
  EXPECT_EQ(backend.created(), 0);
  test::run(BusAmbience::player().start(BusAmbience::asset(), BusAmbience::kVolume));
  ASSERT_EQ(backend.created(), 1);
  test::run(BusAmbience::player().stop());
  // The second stop finds a player that is already stopped and must change nothing.
  test::run(BusAmbience::player().stop());
  EXPECT_FALSE(backend.players().first()->isPlaying());
  // The car shares the loop player: its own asset gets its own player.
  test::run(CarAmbience::instance().player().start(CarAmbience::engineHum(), 0.5));
  // Two in all: the bus's player from above and one for the engine hum.
  EXPECT_EQ(backend.created(), 2);
}

// Players that note the audio context each play starts in.
class ContextNotingPlayer : public SilentAudioPlayer {
 public:
  // The list belongs to the backend, which has to outlive the players it hands out.
  explicit ContextNotingPlayer(QList<std::optional<GameAudioContext>>* seen) : seen_(seen) {}
  QCoro::Task<> play(QString asset, double volume) override {
    // This method is a plain function that passes on the base's task, so the context is noted
    // during the call itself and not at some later resume.
    seen_->append(audioContext());
    return SilentAudioPlayer::play(std::move(asset), volume);
  }

 private:
  QList<std::optional<GameAudioContext>>* seen_;
};

class ContextNotingBackend : public AudioBackend {
 public:
  // All players write to the one list, so the notes stand in the order of the plays whichever
  // player made them.
  std::unique_ptr<AudioPlayer> createPlayer() override { return std::make_unique<ContextNotingPlayer>(&seen); }
  QList<std::optional<GameAudioContext>> seen;
};

TEST_F(FeatureSoundPlayersTest, TheRadioChainPlaysInTheGamesAudioContext) {
  ContextNotingBackend noting;
  // Declared before the chain, so the backend and its list are still there when the chain is
  // destroyed.
  setAudioBackendForTesting(&noting);
  AudioplayersChainPlayer chain;
  test::run(chain.playChain(
      {QStringLiteral("assets/sounds/radio/ptt_release.wav"), QStringLiteral("assets/sounds/radio/squelch_tail.wav")},
      0.5));
  // One entry for each clip: the second, which starts after the wait for the first, must still
  // find the game's context.
  EXPECT_EQ(noting.seen, (QList<std::optional<GameAudioContext>>{qorGameAudioContext, qorGameAudioContext}));
}

const QString kKeyUp = QStringLiteral("assets/sounds/radio/ptt_keyup.wav");
const QString kRelease = QStringLiteral("assets/sounds/radio/ptt_release.wav");
const QString kSquelch = QStringLiteral("assets/sounds/radio/squelch_tail.wav");
const QString kRoger = QStringLiteral("assets/sounds/radio/qor_roger.wav");

// A sound is heard only while its player is there: the chain keeps its one
// player, which still holds the last clip when the chain is done.
TEST_F(FeatureSoundPlayersTest, TheRadioChainKeepsOnePlayerThatIsStillPlayingAfterTheChain) {
  AudioplayersChainPlayer chain;
  test::run(chain.playChain({kKeyUp, kRelease, kSquelch}, 0.5));
  EXPECT_EQ(backend.asked(), (QStringList{kKeyUp, kRelease, kSquelch}));
  // Three clips were asked for on one player, and each start replaces the clip before, so only the
  // squelch is left playing.
  EXPECT_EQ(backend.playing(), QStringList{kSquelch});
  test::run(chain.playChain({kRoger}, 2.0));
  EXPECT_EQ(backend.playing(), QStringList{kRoger});
  EXPECT_EQ(backend.created(), 1) << "one player for every chain";
  EXPECT_DOUBLE_EQ(backend.players().first()->volume(), 1.0) << "a volume above 1 plays at 1";
  test::run(chain.playChain({kKeyUp}, 0));
  // Still three clips from the first chain and one from the second: the key-up at volume 0 never
  // reaches the backend.
  EXPECT_EQ(backend.asked().size(), 4) << "a volume of 0 plays nothing";
}

// The race day's call cue goes through the chain's one player: every call
// starts the same cue on it again, each time after a stop.
TEST_F(FeatureSoundPlayersTest, TheSameCueOnEveryCallStartsAgainOnTheChainsOnePlayer) {
  const QString cue = QStringLiteral("assets/sounds/radio/ptt_keyup_priority.wav");
  AudioplayersChainPlayer chain;
  for (int call = 1; call <= 3; ++call) {
    SCOPED_TRACE(call);
    test::run(chain.playChain({cue}, 0.5));
    ASSERT_EQ(backend.created(), 1) << "one player for every call";
    // The play count equals the call's number, 1, 2, 3, so a cue that is already the player's
    // current clip is not skipped.
    EXPECT_EQ(backend.players().first()->playCount(), call);
    EXPECT_EQ(backend.playing(), QStringList{cue});
  }
  EXPECT_EQ(backend.asked(), (QStringList{cue, cue, cue}));
}

// Clips whose end the test tells.
class HeldEndPlayer : public SilentAudioPlayer {
 public:
  explicit HeldEndPlayer(QStringList* asked) : asked_(asked) {}
  QCoro::Task<> play(QString asset, double volume) override {
    asked_->append(asset);
    // As the real player does: starting a clip ends the one before, so
    // nobody is left waiting for an end that will never come.
    Completer<> before = std::exchange(end_, Completer<>());
    // The new completer is in place before the old one completes. Code that resumes right here and
    // asks for finished() again therefore gets the new clip's end, not the one that just came.
    before.complete();
    return SilentAudioPlayer::play(std::move(asset), volume);
  }
  QCoro::Task<> stop() override {
    // A stop counts as the clip's end, so whoever waits on finished() goes on.
    end_.complete();
    return SilentAudioPlayer::stop();
  }
  // The future belongs to the current clip only. After the next play a waiter has to ask again.
  QCoro::Task<> finished() override { return end_.future(); }
  void end() { end_.complete(); }

 private:
  QStringList* asked_;
  Completer<> end_;
};

class HeldEndBackend : public AudioBackend {
 public:
  std::unique_ptr<AudioPlayer> createPlayer() override {
    auto p = std::make_unique<HeldEndPlayer>(&asked);
    // The caller owns the player; this bare pointer lets the test end a clip and is valid only
    // while the chain keeps its player.
    player = p.get();
    return p;
  }
  QStringList asked;
  HeldEndPlayer* player = nullptr;
};

TEST_F(FeatureSoundPlayersTest, EachRadioClipWaitsForTheOneBeforeToEndForAtMostThreeSeconds) {
  using std::chrono::milliseconds;
  HeldEndBackend held;
  setAudioBackendForTesting(&held);
  AudioplayersChainPlayer chain;
  // Detached, because the chain needs the test to end its clips. It runs up to its first wait
  // before control comes back, so the key-up is already noted on the next line.
  startDetached(chain.playChain({kKeyUp, kRelease, kSquelch}, 0.5));
  EXPECT_EQ(held.asked, QStringList{kKeyUp}) << "the release waits for the key-up's end";
  held.player->end();
  // Ending the clip resumes the chain at once: the release is asked for with no step of the clock.
  EXPECT_EQ(held.asked, (QStringList{kKeyUp, kRelease}));
  // A clip that never tells its end holds the chain three seconds.
  clock.advance(milliseconds(2999));
  EXPECT_EQ(held.asked.size(), 2);
  // The limit counts from the release's start: at 2999 ms there are two clips, and the 3000th
  // brings the third.
  clock.advance(milliseconds(1));
  EXPECT_EQ(held.asked, (QStringList{kKeyUp, kRelease, kSquelch}));

  // A newer chain stops the one playing, which ends at its next step.
  held.asked.clear();
  startDetached(chain.playChain({kKeyUp, kRelease}, 0.5));
  startDetached(chain.playChain({kRoger}, 0.5));
  EXPECT_EQ(held.asked, (QStringList{kKeyUp, kRoger}));
  held.player->end();
  // Both ways out of the older chain's wait are now used up: a clip's end, and twice the three
  // seconds in which a pending release would have shown itself.
  clock.advance(milliseconds(6000));
  EXPECT_EQ(held.asked, (QStringList{kKeyUp, kRoger})) << "the older chain's release never plays";
}

TEST_F(FeatureSoundPlayersTest, RadioCuesMapToTheirAssetsInOrder) {
  QList<QString> played;
  QList<QString> preloaded;
  AssetChainRadioPlayer radio(
      [&](QList<QString> assets, double) -> QCoro::Task<> {
        played = assets;
        // The coroutine is an inner lambda without captures, so no coroutine frame depends on the
        // outer lambda's references; those are used before the return.
        return []() -> QCoro::Task<> { co_return; }();
      },
      [&](QList<QString> assets) -> QCoro::Task<> {
        preloaded = assets;
        return []() -> QCoro::Task<> { co_return; }();
      });
  test::run(radio.playChain({LiveRadioSound::release, LiveRadioSound::squelchTail}, 0.5));
  test::run(radio.preload());
  EXPECT_EQ(played, (QList<QString>{"assets/sounds/radio/ptt_release.wav", "assets/sounds/radio/squelch_tail.wav"}));
  // Preloading covers five assets, not just the two played above. Only the count, the first and
  // the last are fixed here.
  EXPECT_EQ(preloaded.size(), 5);
  EXPECT_EQ(preloaded.first(), QStringLiteral("assets/sounds/radio/ptt_keyup.wav"));
  EXPECT_EQ(preloaded.last(), QStringLiteral("assets/sounds/radio/qor_roger.wav"));
}

}  // namespace
}  // namespace qor
