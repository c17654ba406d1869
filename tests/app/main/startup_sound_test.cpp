/*
 * Checks that looping sounds reuse one player per asset and that radio cues turn into ordered
 * lists of asset paths. The fixture puts a silent backend in place of the real one before each
 * test, so players made by a loop player, built directly or reached through the wired ambience
 * objects, can be counted and inspected there.
 */
#include "app/main/startup_sound.h"

#include "app/core/audio/audio_player.h"
#include "app/features/ds_live/feedback/car_ambience.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {
namespace {

class StartupSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { setAudioBackendForTesting(&backend); }
  // Runs before the fixture's members are destroyed, so the global pointer never outlives the
  // backend it points to.
  void TearDown() override { setAudioBackendForTesting(nullptr); }
  SilentAudioBackend backend;
};

TEST_F(StartupSoundTest, StartingAPlayingAssetAgainKeepsOnePlayerAndOneLoop) {
  AudioplayersLoopPlayer loop;
  test::run(loop.start(QStringLiteral("assets/sounds/bus_ambience.m4a"), 1.7));
  test::run(loop.start(QStringLiteral("assets/sounds/bus_ambience.m4a"), 0.2));
  ASSERT_EQ(backend.created(), 1);
  auto* player = backend.players().first();
  // The second start only moves the volume to 0.2: one play call means the running loop was not
  // begun again.
  EXPECT_EQ(player->playCount(), 1);
  EXPECT_TRUE(player->looping());
  EXPECT_DOUBLE_EQ(player->volume(), 0.2);
  test::run(loop.stop(QStringLiteral("assets/sounds/bus_ambience.m4a")));
  // Stopping an asset that was never started must neither fail nor add a player.
  test::run(loop.stop(QStringLiteral("never/started.wav")));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(loop.playerCount(), 1);
}

TEST_F(StartupSoundTest, TheBusStopsTheLastStartedAssetAndNothingBeforeAStart) {
  wireSoundPlayers();
  test::run(BusAmbience::player().stop());
  EXPECT_EQ(backend.created(), 0);
  test::run(BusAmbience::player().start(BusAmbience::asset(), BusAmbience::kVolume));
  ASSERT_EQ(backend.created(), 1);
  test::run(BusAmbience::player().stop());
  test::run(BusAmbience::player().stop());
  EXPECT_FALSE(backend.players().first()->isPlaying());
  // The car shares the loop player: its own asset gets its own player.
  test::run(CarAmbience::instance().player().start(CarAmbience::engineHum(), 0.5));
  EXPECT_EQ(backend.created(), 2);
}

TEST_F(StartupSoundTest, RadioCuesMapToTheirAssetsInOrder) {
  QList<QString> played;
  QList<QString> preloaded;
  AssetChainRadioPlayer radio(
      [&](QList<QString> assets, double) -> QCoro::Task<> {
        // The outer lambda is no coroutine, so the list is recorded at the call itself. The inner
        // coroutine captures nothing and cannot be left with dangling captures.
        played = assets;
        return []() -> QCoro::Task<> { co_return; }();
      },
      [&](QList<QString> assets) -> QCoro::Task<> {
        preloaded = assets;
        return []() -> QCoro::Task<> { co_return; }();
      });
  test::run(radio.playChain({LiveRadioSound::release, LiveRadioSound::squelchTail}, 0.5));
  test::run(radio.preload());
  EXPECT_EQ(played, (QList<QString>{"assets/sounds/radio/ptt_release.wav", "assets/sounds/radio/squelch_tail.wav"}));
  EXPECT_EQ(preloaded.size(), 5);
  EXPECT_EQ(preloaded.first(), QStringLiteral("assets/sounds/radio/ptt_keyup.wav"));
  EXPECT_EQ(preloaded.last(), QStringLiteral("assets/sounds/radio/qor_roger.wav"));
}

}  // namespace
}  // namespace qor
