#include "app/core/audio/lazy_audio_backend.h"

#include "app/core/audio/qt_audio_backend.h"

#include "lib/base/error.h"
#include "lib/base/log.h"

#include <optional>
#include <utility>

namespace qor {

namespace {

// Keeps what was set before the first play and hands it to the real player then.
class LazyAudioPlayer final : public AudioPlayer {
 public:
  explicit LazyAudioPlayer(LazyAudioBackend& backend) : backend_(backend) {}

  QCoro::Task<> setAudioContext(GameAudioContext context) override {
    context_ = context;
    if (real_) co_await real_->setAudioContext(context);
  }
  QCoro::Task<> setLooping(bool loop) override {
    looping_ = loop;
    if (real_) co_await real_->setLooping(loop);
  }
  QCoro::Task<> setVolume(double volume) override {
    volume_ = volume;
    if (real_) co_await real_->setVolume(volume);
  }
  QCoro::Task<> play(QString asset, double volume) override {
    if (!real_) {
      real_ = backend_.backend().createPlayer();
      if (context_) co_await real_->setAudioContext(*context_);
      if (looping_) co_await real_->setLooping(true);
      if (volume_) co_await real_->setVolume(*volume_);
    }
    co_await real_->play(asset, volume);
  }
  QCoro::Task<> stop() override {
    if (real_) co_await real_->stop();
  }
  bool isPlaying() const override { return real_ && real_->isPlaying(); }
  QCoro::Task<> finished() override {
    if (real_) co_await real_->finished();
  }

 private:
  LazyAudioBackend& backend_;
  std::unique_ptr<AudioPlayer> real_;
  std::optional<GameAudioContext> context_;
  bool looping_ = false;
  std::optional<double> volume_;
};

}  // namespace

LazyAudioBackend::LazyAudioBackend(Loader load) : load_(std::move(load)) {}

LazyAudioBackend::~LazyAudioBackend() = default;

std::unique_ptr<AudioPlayer> LazyAudioBackend::createPlayer() {
  return std::make_unique<LazyAudioPlayer>(*this);
}

QCoro::Task<> LazyAudioBackend::preload(QString asset) {
  // A missing cue fails its preload even before the audio library is loaded.
  if (backend_)
    co_await backend_->preload(asset);
  else
    co_await requireSoundAsset(asset);
}

bool LazyAudioBackend::canPlay() {
  backend();
  return silentBecause_.isEmpty() && backend_->canPlay();
}

AudioBackend& LazyAudioBackend::backend() {
  if (!backend_) {
    const Loader load = std::exchange(load_, nullptr);
    QString error = QStringLiteral("no audio library");
    try {
      if (load) backend_ = load(&error);
    } catch (const std::exception& e) {
      error = errorText(e);
    }
    if (!backend_) {
      log(u"QorSound", u"no sound for this run: " + error);
      silentBecause_ = error;
      backend_ = std::make_unique<SilentAudioBackend>();
    }
  }
  return *backend_;
}

}  // namespace qor
