#include "app/core/audio/loop_player.h"

#include "app/core/audio/audio_player.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <algorithm>

namespace qor {

AudioplayersLoopPlayer::AudioplayersLoopPlayer() = default;
AudioplayersLoopPlayer::~AudioplayersLoopPlayer() = default;

std::shared_ptr<AudioplayersLoopPlayer> AudioplayersLoopPlayer::shared() {
  static const auto loop = std::make_shared<AudioplayersLoopPlayer>();
  return loop;
}

QCoro::Task<> AudioplayersLoopPlayer::start(QString asset, double volume) {
  try {
    auto& slot = players_[asset];
    if (!slot) slot = audioBackend().createPlayer();
    AudioPlayer* player = slot.get();  // players are never removed, so this stays valid
    const double v = std::clamp(volume, 0.0, 1.0);
    co_await player->setAudioContext(qorGameAudioContext);
    co_await player->setLooping(true);
    co_await player->setVolume(v);
    if (!player->isPlaying()) co_await player->play(asset, v);
  } catch (const std::exception& e) {
    log(u"QorSound", u"ambience " + asset + u" could not play: " + errorText(e));
  }
}

QCoro::Task<> AudioplayersLoopPlayer::stop(QString asset) {
  try {
    auto it = players_.find(asset);
    if (it != players_.end()) co_await it->second->stop();
  } catch (const std::exception& e) {
    log(u"QorSound", u"ambience " + asset + u" could not stop: " + errorText(e));
  }
}

}  // namespace qor
