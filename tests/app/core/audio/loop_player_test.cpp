/*
 * Checks that starting an asset that already loops keeps its player and only changes the volume,
 * with a silent backend recording what the players are asked to do.
 */
#include "app/core/audio/audio_player.h"
#include "app/core/audio/loop_player.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {
namespace {

class LoopPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { setAudioBackendForTesting(&backend); }
  void TearDown() override { setAudioBackendForTesting(nullptr); }
  SilentAudioBackend backend;
};

TEST_F(LoopPlayerTest, StartingAPlayingAssetAgainKeepsOnePlayerAndOneLoop) {
  AudioplayersLoopPlayer loop;
  test::run(loop.start(QStringLiteral("assets/sounds/bus_ambience.m4a"), 1.7));
  // The volume drops from 1.7 to 0.2, while the play count below stays at 1.
  test::run(loop.start(QStringLiteral("assets/sounds/bus_ambience.m4a"), 0.2));
  ASSERT_EQ(backend.created(), 1);
  auto* player = backend.players().first();
  EXPECT_EQ(player->playCount(), 1);
  EXPECT_TRUE(player->looping());
  EXPECT_EQ(player->audioContext(), qorGameAudioContext) << "ambience plays in the game's audio context";
  EXPECT_DOUBLE_EQ(player->volume(), 0.2);
  test::run(loop.stop(QStringLiteral("assets/sounds/bus_ambience.m4a")));
  // Stopping an asset that was never started does nothing.
  test::run(loop.stop(QStringLiteral("never/started.wav")));
  EXPECT_FALSE(player->isPlaying());
  // The stopped player is kept, not discarded.
  EXPECT_EQ(loop.playerCount(), 1);
}

}  // namespace
}  // namespace qor
