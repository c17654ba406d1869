#include "app/core/audio/qt_audio_backend.h"

#include "app/core/audio/audio_library.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/module_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QUrl>

#include <utility>

// Resources are initialised outside any namespace; referencing them also
// keeps the sounds of this static library in the module.
static void initSoundResources() {
  Q_INIT_RESOURCE(qor_sounds);
}

namespace qor {

void registerSoundResources() {
  static const bool done = [] {
    initSoundResources();
    return true;
  }();
  (void)done;
}

QCoro::Task<> requireSoundAsset(QString asset) {
  registerSoundResources();
  if (!QFile::exists(QStringLiteral(":/") + asset))
    throw Error(QStringLiteral("AudioError"), QStringLiteral("no such sound asset"));
  co_return;
}

namespace {

QUrl assetUrl(const QString& asset) {
  return QUrl(QStringLiteral("qrc:/") + asset);
}

class LibraryAudioPlayer final : public AudioPlayer {
 public:
  explicit LibraryAudioPlayer(const audio_library::Calls* calls) : calls_(calls), player_(calls->createPlayer()) {
    calls_->onStopped(player_, &LibraryAudioPlayer::stopped, this);
  }
  ~LibraryAudioPlayer() override {
    calls_->onStopped(player_, nullptr, nullptr);
    calls_->destroyPlayer(player_);
    // Whoever waits for the sound's end is not left waiting.
    Completer<> over = over_;
    over.complete();
  }
  LibraryAudioPlayer(const LibraryAudioPlayer&) = delete;
  LibraryAudioPlayer& operator=(const LibraryAudioPlayer&) = delete;

  // Qt Multimedia on the desktop already plays the game's way (mixed, no
  // audio focus, no wake lock, the default output); it has no setting to
  // hand these to, so the player only keeps them.
  QCoro::Task<> setAudioContext(GameAudioContext context) override {
    context_ = context;
    co_return;
  }

  QCoro::Task<> setLooping(bool loop) override {
    calls_->setLooping(player_, loop);
    co_return;
  }
  QCoro::Task<> setVolume(double volume) override {
    calls_->setVolume(player_, volume);
    co_return;
  }
  QCoro::Task<> play(QString asset, double volume) override {
    calls_->play(player_, assetUrl(asset), volume);
    // The sound before this one is over; this one is over at once when it did not start.
    Completer<> before = std::exchange(over_, Completer<>());
    if (!calls_->isPlaying(player_)) over_.complete();
    before.complete();
    co_return;
  }
  QCoro::Task<> stop() override {
    calls_->stop(player_);
    Completer<> over = over_;
    over.complete();
    co_return;
  }
  bool isPlaying() const override { return calls_->isPlaying(player_); }
  QCoro::Task<> finished() override {
    const Completer<> over = over_;
    co_await over;
  }

 private:
  static void stopped(void* self) {
    Completer<> over = static_cast<LibraryAudioPlayer*>(self)->over_;
    over.complete();
  }

  const audio_library::Calls* calls_;
  void* player_;
  GameAudioContext context_;
  // The end of the sound last started; complete while nothing plays.
  Completer<> over_ = [] {
    Completer<> none;
    none.complete();
    return none;
  }();
};

class LibraryAudioBackend final : public AudioBackend {
 public:
  explicit LibraryAudioBackend(const audio_library::Calls* calls) : calls_(calls) {}
  std::unique_ptr<AudioPlayer> createPlayer() override { return std::make_unique<LibraryAudioPlayer>(calls_); }
  QCoro::Task<> preload(QString asset) override { return requireSoundAsset(std::move(asset)); }

 private:
  const audio_library::Calls* calls_;
};

}  // namespace

std::unique_ptr<AudioBackend> loadQtAudioBackend(const QString& libraryPath, QString* error) {
  // The library stays loaded when this object goes (QLibrary unloads only
  // when told to): players and Qt Multimedia's own threads may outlive any owner.
  const audio_library::Calls* calls = loadCallTable<audio_library::Calls>(
      libraryPath, audio_library::kEntryPoint, audio_library::kVersion, error);
  if (!calls) return nullptr;
  // Asked before the first player: with no output, or a media backend that
  // cannot build its pipeline, making one may crash inside Qt Multimedia.
  QString missing;
  if (!calls->probeOutput(&missing)) {
    if (error) *error = missing;
    soundUnavailable().setValue(QStringLiteral("No sound on this computer: %1. The app stays silent.").arg(missing));
    return nullptr;
  }
  return std::make_unique<LibraryAudioBackend>(calls);
}

QString qtAudioLibraryPath() { return besideAppModule(QStringLiteral("qor_audio_qt")); }

}  // namespace qor
