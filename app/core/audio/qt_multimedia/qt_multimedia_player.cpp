// The audio library: the app's players over Qt Multimedia, loaded on the first sound.

#include "app/core/audio/audio_library.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>

namespace {

float clampedVolume(double volume) {
  return static_cast<float>(std::clamp(volume, 0.0, 1.0));
}

class Player {
 public:
  Player() { player_.setAudioOutput(&output_); }

  void setLooping(bool loop) { player_.setLoops(loop ? QMediaPlayer::Infinite : 1); }
  void setVolume(double volume) { output_.setVolume(clampedVolume(volume)); }
  void play(const QUrl& source, double volume) {
    // Without an output device a cue is silent; nothing is reported to the user.
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    if (player_.source() != source) player_.setSource(source);
    output_.setVolume(clampedVolume(volume));
    player_.play();
  }
  void stop() { player_.stop(); }
  bool isPlaying() const { return player_.playbackState() == QMediaPlayer::PlayingState; }

 private:
  QAudioOutput output_;
  QMediaPlayer player_;
};

Player* of(void* player) {
  return static_cast<Player*>(player);
}

const qor::audio_library::Calls kCalls{
    qor::audio_library::kVersion,
    []() -> void* { return new Player(); },
    [](void* player) { delete of(player); },
    [](void* player, bool loop) { of(player)->setLooping(loop); },
    [](void* player, double volume) { of(player)->setVolume(volume); },
    [](void* player, const QUrl& source, double volume) { of(player)->play(source, volume); },
    [](void* player) { of(player)->stop(); },
    [](const void* player) { return static_cast<const Player*>(player)->isPlaying(); },
};

}  // namespace

extern "C" Q_DECL_EXPORT const qor::audio_library::Calls* qor_audio_library_calls() {
  return &kCalls;
}
