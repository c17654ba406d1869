#include "app/core/audio/qt_audio_backend.h"

#include "lib/base/error.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>

// Resources are initialised outside any namespace; referencing them also
// keeps the sounds of this static library in the module.
static void initSoundResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(qor_sounds);
    return true;
  }();
  (void)done;
}

namespace qor {

namespace {

QUrl assetUrl(const QString& asset) {
  return QUrl(QStringLiteral("qrc:/") + asset);
}

class QtAudioPlayer final : public AudioPlayer {
 public:
  QtAudioPlayer() { player_.setAudioOutput(&output_); }

  QCoro::Task<> setLooping(bool loop) override {
    player_.setLoops(loop ? QMediaPlayer::Infinite : 1);
    co_return;
  }
  QCoro::Task<> setVolume(double volume) override {
    output_.setVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
    co_return;
  }
  QCoro::Task<> play(QString asset, double volume) override {
    // Without an output device a cue is silent; nothing is reported to the user.
    if (QMediaDevices::defaultAudioOutput().isNull()) co_return;
    const QUrl url = assetUrl(asset);
    if (player_.source() != url) player_.setSource(url);
    output_.setVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
    player_.play();
    co_return;
  }
  QCoro::Task<> stop() override {
    player_.stop();
    co_return;
  }
  bool isPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }

 private:
  QAudioOutput output_;
  QMediaPlayer player_;
};

}  // namespace

QtAudioBackend::QtAudioBackend() {
  initSoundResources();
}

QCoro::Task<> QtAudioBackend::preload(QString asset) {
  if (!QFile::exists(QStringLiteral(":/") + asset))
    throw Error(QStringLiteral("AudioError"), QStringLiteral("no such sound asset"));
  co_return;
}

std::unique_ptr<AudioPlayer> QtAudioBackend::createPlayer() {
  return std::make_unique<QtAudioPlayer>();
}

}  // namespace qor
