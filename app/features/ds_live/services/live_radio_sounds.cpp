#include "app/features/ds_live/services/live_radio_sounds.h"

#include "app/core/audio/audio_player.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

QString assetPathOf(LiveRadioSound sound) {
  switch (sound) {
    case LiveRadioSound::keyUp:
      return QStringLiteral("assets/sounds/radio/ptt_keyup.wav");
    case LiveRadioSound::keyUpPriority:
      return QStringLiteral("assets/sounds/radio/ptt_keyup_priority.wav");
    case LiveRadioSound::release:
      return QStringLiteral("assets/sounds/radio/ptt_release.wav");
    case LiveRadioSound::squelchTail:
      return QStringLiteral("assets/sounds/radio/squelch_tail.wav");
    case LiveRadioSound::roger:
      return QStringLiteral("assets/sounds/radio/qor_roger.wav");
  }
  return {};
}

QList<LiveRadioSound> allLiveRadioSounds() {
  return {LiveRadioSound::keyUp, LiveRadioSound::keyUpPriority, LiveRadioSound::release, LiveRadioSound::squelchTail,
          LiveRadioSound::roger};
}

LiveRadioPlayer::~LiveRadioPlayer() = default;

QCoro::Task<> SilentRadioPlayer::playChain(QList<LiveRadioSound>, double) {
  co_return;
}
QCoro::Task<> SilentRadioPlayer::preload() {
  co_return;
}

QCoro::Task<> AudioplayersChainPlayer::playChain(QList<QString> assets, double volume) {
  const int mine = ++chain_;
  try {
    auto player = audioBackend().createPlayer();
    co_await player->setAudioContext(qorGameAudioContext);
    for (const auto& asset : assets) {
      if (mine != chain_) co_return;  // a newer chain took over
      co_await player->play(asset, volume);
    }
  } catch (const std::exception& e) {
    log(u"QorSound", u"radio chain could not play: " + errorText(e));
  }
}

QCoro::Task<> AudioplayersChainPlayer::preload(QList<QString> assets) {
  try {
    for (const auto& asset : assets) co_await audioBackend().preload(asset);
  } catch (const std::exception& e) {
    log(u"QorSound", u"radio cues could not load: " + errorText(e));
  }
}

LiveRadioSounds& LiveRadioSounds::instance() {
  static LiveRadioSounds sounds;
  return sounds;
}

}  // namespace qor
