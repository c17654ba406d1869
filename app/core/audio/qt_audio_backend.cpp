#include "app/core/audio/qt_audio_backend.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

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

std::unique_ptr<AudioPlayer> QtAudioBackend::createPlayer() {
  return std::make_unique<QtAudioPlayer>();
}

}  // namespace qor
