#include "app/core/audio/audio_player.h"

#include "app/core/audio/lazy_audio_backend.h"
#include "app/core/audio/qt_audio_backend.h"

namespace qor {

AudioPlayer::~AudioPlayer() = default;
AudioBackend::~AudioBackend() = default;

QCoro::Task<> AudioBackend::preload(QString /*asset*/) {
  co_return;
}

namespace {
AudioBackend* g_testBackend = nullptr;
}

AudioBackend& audioBackend() {
  if (g_testBackend) return *g_testBackend;
  // Qt Multimedia and its codecs load with the first sound, not with the app.
  // Never destroyed: players held by other singletons may outlive it.
  static LazyAudioBackend* const backend = [] {
    registerSoundResources();
    return new LazyAudioBackend([](QString* error) { return loadQtAudioBackend(qtAudioLibraryPath(), error); });
  }();
  return *backend;
}

void setAudioBackendForTesting(AudioBackend* backend) {
  g_testBackend = backend;
}

ValueNotifier<QString>& soundUnavailable() {
  static auto* const why = new ValueNotifier<QString>();
  return *why;
}

QCoro::Task<> SilentAudioPlayer::setAudioContext(GameAudioContext context) {
  context_ = context;
  co_return;
}

QCoro::Task<> SilentAudioPlayer::setLooping(bool loop) {
  looping_ = loop;
  co_return;
}

QCoro::Task<> SilentAudioPlayer::setVolume(double volume) {
  volume_ = volume;
  co_return;
}

QCoro::Task<> SilentAudioPlayer::play(QString asset, double volume) {
  asset_ = asset;
  volume_ = volume;
  playing_ = true;
  ++plays_;
  co_return;
}

QCoro::Task<> SilentAudioPlayer::stop() {
  playing_ = false;
  co_return;
}

std::unique_ptr<AudioPlayer> SilentAudioBackend::createPlayer() {
  ++created_;
  auto p = std::make_unique<SilentAudioPlayer>();
  players_.append(p.get());
  return p;
}

}  // namespace qor
