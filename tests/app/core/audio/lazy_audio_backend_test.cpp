#include "app/core/audio/lazy_audio_backend.h"
#include "app/core/audio/qt_audio_backend.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <stdexcept>

namespace qor {
namespace {

const QString kBeep = QStringLiteral("assets/sounds/notify.wav");  // a cue the app ships

// Counts the loads; hands out a silent backend, or fails as told.
struct CountingLoader {
  enum class Outcome { loads, returnsNull, throws };
  Outcome outcome = Outcome::loads;
  int loads = 0;
  SilentAudioBackend* loaded = nullptr;

  LazyAudioBackend::Loader loader() {
    return [this](QString* error) -> std::unique_ptr<AudioBackend> {
      ++loads;
      if (outcome == Outcome::throws) throw std::runtime_error("libqor_audio_qt.so: cannot open shared object file");
      if (outcome == Outcome::returnsNull) {
        *error = QStringLiteral("libqor_audio_qt.so: cannot open shared object file");
        return nullptr;
      }
      auto backend = std::make_unique<SilentAudioBackend>();
      loaded = backend.get();
      return backend;
    };
  }
};

TEST(LazyAudioBackendTest, TheFirstSoundLoadsTheBackendOnceAndGetsWhatWasSetBefore) {
  CountingLoader loader;
  LazyAudioBackend lazy(loader.loader());
  auto ambience = lazy.createPlayer();
  auto cue = lazy.createPlayer();
  test::run(ambience->setAudioContext(qorGameAudioContext));
  test::run(ambience->setLooping(true));
  test::run(ambience->setVolume(0.4));
  test::run(lazy.preload(kBeep));
  EXPECT_EQ(loader.loads, 0) << "players and preloads alone load nothing";
  EXPECT_FALSE(lazy.tried());
  EXPECT_FALSE(ambience->isPlaying());

  test::run(ambience->play(kBeep, 0.4));
  test::run(cue->play(kBeep, 1.0));
  test::run(lazy.createPlayer()->play(kBeep, 1.0));
  EXPECT_EQ(loader.loads, 1);
  ASSERT_NE(loader.loaded, nullptr);
  ASSERT_EQ(loader.loaded->created(), 3);
  const SilentAudioPlayer* real = loader.loaded->players().first();
  EXPECT_EQ(real->audioContext(), qorGameAudioContext);
  EXPECT_TRUE(real->looping());
  EXPECT_DOUBLE_EQ(real->volume(), 0.4);
  EXPECT_EQ(real->asset(), kBeep);
  EXPECT_FALSE(loader.loaded->players()[1]->audioContext()) << "a player given no context passes none on";
  EXPECT_TRUE(ambience->isPlaying());

  test::run(ambience->stop());
  EXPECT_FALSE(ambience->isPlaying());
  test::run(ambience->play(kBeep, 0.4));
  EXPECT_EQ(real->playCount(), 2) << "a player keeps its real player";
  EXPECT_EQ(loader.loaded->created(), 3);
}

TEST(LazyAudioBackendTest, ABackendThatDoesNotLoadLeavesTheAppSilentWithOneLogLine) {
  for (auto outcome : {CountingLoader::Outcome::returnsNull, CountingLoader::Outcome::throws}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    CountingLoader loader;
    loader.outcome = outcome;
    LazyAudioBackend lazy(loader.loader());
    LogCapture logs;
    auto player = lazy.createPlayer();
    EXPECT_NO_THROW(test::run(player->play(kBeep, 1.0)));
    EXPECT_NO_THROW(test::run(lazy.createPlayer()->play(kBeep, 1.0)));
    EXPECT_NO_THROW(test::run(player->stop()));
    EXPECT_NO_THROW(test::run(lazy.preload(kBeep)));
    EXPECT_EQ(loader.loads, 1) << "a failed load is not retried on every sound";
    EXPECT_TRUE(lazy.tried());
    ASSERT_EQ(logs.lines().size(), 1) << logs.lines().join(u'\n').toStdString();
    EXPECT_TRUE(logs.contains(u"[QorSound] no sound for this run: libqor_audio_qt.so: cannot open shared object file"))
        << logs.lines().first().toStdString();
  }
}

TEST(QtAudioBackendTest, AMissingOrForeignLibraryIsNoBackendAndSaysWhy) {
  QString error;
  EXPECT_EQ(loadQtAudioBackend(QStringLiteral("/nonexistent/qor_audio_qt"), &error), nullptr);
  EXPECT_FALSE(error.isEmpty());
  // A library that loads but is not the audio library (it lacks the entry point).
  error.clear();
  EXPECT_EQ(loadQtAudioBackend(QStringLiteral("libz.so.1"), &error), nullptr);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(qtAudioLibraryPath().endsWith(QStringLiteral("/qor_audio_qt")));
}

#ifdef QOR_TEST_AUDIO_LIBRARY
// The built library on a machine with no sound server, as in a virtual
// display or an SSH session: the server's address points nowhere before Qt
// Multimedia first looks for one in this program. Making a player there
// crashed inside Qt's GStreamer plugin; the probe keeps every player off.
TEST(QtAudioBackendTest, WithNoSoundServerTheBuiltLibraryMakesNoPlayerAndEverySoundIsSilent) {
  qputenv("PULSE_SERVER", "unix:/nonexistent/qor-no-sound-server");
  // Qt Multimedia on Linux lists its outputs through the sound server, so there are none.
  QString error;
  ASSERT_EQ(loadQtAudioBackend(QStringLiteral(QOR_TEST_AUDIO_LIBRARY), &error), nullptr) << "no backend to make players";
  EXPECT_FALSE(error.contains(QStringLiteral("version"))) << "the library loads and fits: " << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("no sound output device"))) << error.toStdString();
  EXPECT_TRUE(soundUnavailable().value().startsWith(QStringLiteral("No sound on this computer: no sound output device")))
      << "what the user is told: " << soundUnavailable().value().toStdString();

  // As the app loads it: on the first sound, once, every player silent after.
  LazyAudioBackend lazy([](QString* why) { return loadQtAudioBackend(QStringLiteral(QOR_TEST_AUDIO_LIBRARY), why); });
  LogCapture logs;
  auto ambience = lazy.createPlayer();
  test::run(ambience->setAudioContext(qorGameAudioContext));
  test::run(ambience->setLooping(true));
  EXPECT_NO_THROW(test::run(ambience->play(QStringLiteral("assets/sounds/car/engine_hum.wav"), 0.2)));
  EXPECT_NO_THROW(test::run(lazy.createPlayer()->play(kBeep, 1.0)));
  EXPECT_NO_THROW(test::run(lazy.preload(kBeep)));
  EXPECT_TRUE(lazy.tried());
  EXPECT_TRUE(lazy.silentBecause().contains(QStringLiteral("no sound output device"))) << lazy.silentBecause().toStdString();
  const auto* silent = dynamic_cast<SilentAudioBackend*>(&lazy.backend());
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(silent->created(), 2) << "only silent players were made";
  EXPECT_TRUE(logs.contains(u"[QorSound] no sound for this run: no sound output device")) << logs.lines().join(u'\n').toStdString();
  soundUnavailable().setValue(QString());
}
#endif

}  // namespace
}  // namespace qor
