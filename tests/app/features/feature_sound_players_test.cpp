#include "app/core/audio/audio_player.h"
#include "app/core/feature/feature_registry.h"
#include "app/features/briefing_room/scene/bus_ambience.h"
#include "app/features/ds_live/services/asset_chain_radio_player.h"
#include "app/features/ds_live/services/car_ambience.h"
#include "tests/support/harness/test_helpers.h"

namespace qor {

void installBriefingRoomFeature(FeatureRegistry& registry);
void installDsLiveFeature(FeatureRegistry& registry);

namespace {

class FeatureSoundPlayersTest : public ::testing::Test {
 protected:
  void SetUp() override { setAudioBackendForTesting(&backend); }
  void TearDown() override { setAudioBackendForTesting(nullptr); }
  SilentAudioBackend backend;
};

TEST_F(FeatureSoundPlayersTest, TheBusStopsTheLastStartedAssetAndNothingBeforeAStart) {
  FeatureRegistry registry;
  installBriefingRoomFeature(registry);
  installDsLiveFeature(registry);
  test::run(registry.runStartup(StartupStep::soundPlayers));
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

// Players that note the audio context each play starts in (the chain's player lives only while it plays).
class ContextNotingPlayer : public SilentAudioPlayer {
 public:
  explicit ContextNotingPlayer(QList<std::optional<GameAudioContext>>* seen) : seen_(seen) {}
  QCoro::Task<> play(QString asset, double volume) override {
    seen_->append(audioContext());
    return SilentAudioPlayer::play(std::move(asset), volume);
  }

 private:
  QList<std::optional<GameAudioContext>>* seen_;
};

class ContextNotingBackend : public AudioBackend {
 public:
  std::unique_ptr<AudioPlayer> createPlayer() override { return std::make_unique<ContextNotingPlayer>(&seen); }
  QList<std::optional<GameAudioContext>> seen;
};

TEST_F(FeatureSoundPlayersTest, TheRadioChainPlaysInTheGamesAudioContext) {
  ContextNotingBackend noting;
  setAudioBackendForTesting(&noting);
  AudioplayersChainPlayer chain;
  test::run(chain.playChain(
      {QStringLiteral("assets/sounds/radio/ptt_release.wav"), QStringLiteral("assets/sounds/radio/squelch_tail.wav")},
      0.5));
  EXPECT_EQ(noting.seen, (QList<std::optional<GameAudioContext>>{qorGameAudioContext, qorGameAudioContext}));
}

TEST_F(FeatureSoundPlayersTest, RadioCuesMapToTheirAssetsInOrder) {
  QList<QString> played;
  QList<QString> preloaded;
  AssetChainRadioPlayer radio(
      [&](QList<QString> assets, double) -> QCoro::Task<> {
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
