// The bus loop through the app's real audio library, once, where this
// machine can play; where its probe finds no way to play the test says why
// and skips (the loop's presence and format are checked with every sound
// the app names).
#include "app/core/audio/qt_audio_backend.h"
#include "app/features/briefing_room/scene/bus_ambience.h"
#include "tests/support/harness/test_helpers.h"

#include <QCoreApplication>

namespace qor {
namespace {

#ifdef QOR_TEST_AUDIO_LIBRARY
TEST(BusAmbienceSoundTest, TheBusLoopPlaysThroughTheRealPlayerOnce) {
  QString why;
  std::unique_ptr<AudioBackend> audio = loadQtAudioBackend(QStringLiteral(QOR_TEST_AUDIO_LIBRARY), &why);
  if (!audio) GTEST_SKIP() << "this machine cannot play sound, so the bus loop is not played: " << why.toStdString();
  EXPECT_NO_THROW(test::run(audio->preload(BusAmbience::asset())));
  auto player = audio->createPlayer();
  test::run(player->setAudioContext(qorGameAudioContext));
  test::run(player->setLooping(true));
  test::run(player->play(BusAmbience::asset(), BusAmbience::kVolume));
  EXPECT_TRUE(player->isPlaying());
  // The decoder reports a file it cannot read through the event loop, and the player stops.
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(player->isPlaying()) << "the loop decodes and keeps playing";
  test::run(player->stop());
  EXPECT_FALSE(player->isPlaying());
}
#endif

}  // namespace
}  // namespace qor
