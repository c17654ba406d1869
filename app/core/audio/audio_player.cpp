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

// Shared by a silent backend and its players: outlives whichever goes first.
struct SilentAudioLog {
  QStringList asked;
  QList<const SilentAudioPlayer*> alive;
};

SilentAudioPlayer::SilentAudioPlayer() = default;

SilentAudioPlayer::~SilentAudioPlayer() {
  if (log_) log_->alive.removeOne(this);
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
  if (log_) log_->asked.append(asset);
  co_return;
}

QCoro::Task<> SilentAudioPlayer::stop() {
  playing_ = false;
  co_return;
}

QCoro::Task<> SilentAudioPlayer::finished() {
  co_return;
}

SilentAudioBackend::SilentAudioBackend() : log_(std::make_shared<SilentAudioLog>()) {}
SilentAudioBackend::~SilentAudioBackend() = default;

std::unique_ptr<AudioPlayer> SilentAudioBackend::createPlayer() {
  ++created_;
  auto p = std::make_unique<SilentAudioPlayer>();
  p->log_ = log_;
  log_->alive.append(p.get());
  players_.append(p.get());
  return p;
}

QStringList SilentAudioBackend::asked() const {
  return log_->asked;
}

QStringList SilentAudioBackend::playing() const {
  QStringList out;
  for (const SilentAudioPlayer* p : log_->alive)
    if (p->isPlaying()) out.append(p->asset());
  return out;
}

}  // namespace qor
