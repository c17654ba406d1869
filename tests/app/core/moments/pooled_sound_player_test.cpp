#include "app/core/moments/pooled_sound_player.h"

#include "app/core/audio/audio_player.h"
#include "app/core/audio/qt_audio_backend.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A silent backend whose preload fails for the named assets.
class PickyBackend : public SilentAudioBackend {
 public:
  QStringList missing;
  QStringList preloaded;
  QCoro::Task<> preload(QString asset) override {
    preloaded.append(asset);
    if (missing.contains(asset)) throw Error(QStringLiteral("AudioError"), QStringLiteral("no such sound asset"));
    co_return;
  }
};

TEST(PooledSoundPlayerTest, PreloadPreparesEveryCueOnceInOrder) {
  PickyBackend backend;
  PooledSoundPlayer player(&backend);
  test::run(player.preload());
  test::run(player.preload());
  ASSERT_EQ(backend.preloaded.size(), kQorSoundCount);
  EXPECT_EQ(backend.preloaded.first(), QStringLiteral("assets/sounds/tap_soft.wav"));
  EXPECT_EQ(backend.preloaded.last(), QStringLiteral("assets/sounds/whistle.wav"));
  EXPECT_EQ(backend.created(), kQorSoundCount);  // one player a pool to begin with
}

TEST(PooledSoundPlayerTest, PlaysClampedVolumesReusesIdlePlayersAndSkipsSilence) {
  PickyBackend backend;
  PooledSoundPlayer player(&backend);
  test::run(player.play(QorSoundId::win, 0));
  test::run(player.play(QorSoundId::win, -1));
  EXPECT_EQ(backend.created(), 0) << "a silent cue does not even load";
  test::run(player.play(QorSoundId::win, 1.8));
  ASSERT_EQ(backend.created(), 1);
  SilentAudioPlayer* first = backend.players().first();
  EXPECT_EQ(first->asset(), QStringLiteral("assets/sounds/win.wav"));
  EXPECT_DOUBLE_EQ(first->volume(), 1.0);
  // The first player is still playing: a second one joins the pool.
  test::run(player.play(QorSoundId::win, 0.5));
  EXPECT_EQ(backend.created(), 2);
  for (auto* p : backend.players())
    EXPECT_EQ(p->audioContext(), qorGameAudioContext) << "every player of a pool plays in the game's audio context";
  test::run(backend.players()[0]->stop());
  test::run(backend.players()[1]->stop());
  test::run(player.play(QorSoundId::win, 0.5));
  EXPECT_EQ(backend.created(), 2) << "an idle player is reused";
  EXPECT_EQ(backend.players()[0]->playCount(), 2);
  // Three busy players; once they stop, at most two idle ones stay.
  test::run(player.play(QorSoundId::win, 0.5));
  test::run(player.play(QorSoundId::win, 0.5));
  EXPECT_EQ(player.poolSize(QorSoundId::win), 3);
  for (auto* p : backend.players()) test::run(p->stop());
  test::run(player.play(QorSoundId::win, 0.5));
  EXPECT_EQ(player.poolSize(QorSoundId::win), 2);
}

TEST(PooledSoundPlayerTest, ACueThatFailsToLoadStaysSilentForTheRun) {
  PickyBackend backend;
  backend.missing = {QStringLiteral("assets/sounds/trophy.wav")};
  PooledSoundPlayer player(&backend);
  LogCapture logs;
  test::run(player.play(QorSoundId::trophy, 0.5));
  test::run(player.play(QorSoundId::trophy, 0.5));
  test::run(player.preload());
  EXPECT_EQ(backend.preloaded.count(QStringLiteral("assets/sounds/trophy.wav")), 1);
  EXPECT_EQ(player.poolSize(QorSoundId::trophy), 0);
  EXPECT_TRUE(logs.contains(u"[QorSound] trophy.wav could not load: "));
  test::run(player.play(QorSoundId::notify, 0.5));  // the other cues still play
  QStringList played;
  for (auto* p : backend.players())
    if (p->playCount() > 0) played.append(p->asset());
  EXPECT_EQ(played, QStringList{"assets/sounds/notify.wav"});
}

TEST(PooledSoundPlayerTest, TheTwelveCuesAreCompiledIntoTheResources) {
  registerSoundResources();
  for (QorSoundId id : allQorSounds()) {
    QFile file(QStringLiteral(":/") + qorSoundAsset(id));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qorSoundAsset(id).toStdString();
    EXPECT_EQ(file.read(4), QByteArrayLiteral("RIFF"));
    EXPECT_NO_THROW(test::run(requireSoundAsset(qorSoundAsset(id))));
  }
  EXPECT_THROW(test::run(requireSoundAsset(QStringLiteral("assets/sounds/missing.wav"))), Error);
}

}  // namespace
}  // namespace qor
