#include "app/main/startup_sound.h"

#include "app/core/audio/audio_player.h"
#include "app/core/moments/qor_feedback.h"
#include "app/features/ds_live/feedback/car_ambience.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <algorithm>

namespace qor {

AudioplayersLoopPlayer::AudioplayersLoopPlayer() = default;
AudioplayersLoopPlayer::~AudioplayersLoopPlayer() = default;

QCoro::Task<> AudioplayersLoopPlayer::start(QString asset, double volume) {
  try {
    auto& slot = players_[asset];
    if (!slot) slot = audioBackend().createPlayer();
    AudioPlayer* player = slot.get();  // players are never removed, so this stays valid
    const double v = std::clamp(volume, 0.0, 1.0);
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

QCoro::Task<> AssetChainRadioPlayer::playChain(QList<LiveRadioSound> sounds, double volume) {
  QList<QString> assets;
  for (auto s : sounds) assets.append(assetPathOf(s));
  co_await playChain_(assets, volume);
}

QCoro::Task<> AssetChainRadioPlayer::preload() {
  QList<QString> assets;
  for (auto s : allLiveRadioSounds()) assets.append(assetPathOf(s));
  co_await preload_(assets);
}

namespace {

// The bus callbacks share the asset the bus last started; it is never cleared.
struct BusState {
  std::shared_ptr<AudioplayersLoopPlayer> loop;
  QString current;
};

QCoro::Task<> startBus(std::shared_ptr<BusState> bus, QString asset, double volume) {
  bus->current = asset;
  co_await bus->loop->start(asset, volume);
}

QCoro::Task<> stopBus(std::shared_ptr<BusState> bus) {
  if (bus->current.isEmpty()) co_return;
  co_await bus->loop->stop(bus->current);
}

}  // namespace

void wireSoundPlayers() {
  // Feedback.
  auto feedback = std::make_unique<QorFeedback>(std::make_shared<AudioplayersSoundPlayer>());
  startDetached(feedback->preloadIfOn());
  QorFeedback::setInstance(std::move(feedback));

  // Radio.
  auto chain = std::make_shared<AudioplayersChainPlayer>();
  LiveRadioSounds::instance().setPlayer(std::make_shared<AssetChainRadioPlayer>(
      [chain](QList<QString> assets, double volume) { return chain->playChain(std::move(assets), volume); },
      [chain](QList<QString> assets) { return chain->preload(std::move(assets)); }));

  // One loop player shared by the team car and the bus.
  auto loop = std::make_shared<AudioplayersLoopPlayer>();
  CarAmbience::instance().setPlayer(std::make_shared<AssetLoopAmbiencePlayer>(
      [loop](QString asset, double volume) { return loop->start(std::move(asset), volume); },
      [loop](QString asset) { return loop->stop(std::move(asset)); }));

  auto bus = std::make_shared<BusState>();
  bus->loop = loop;
  BusAmbience::setPlayer(std::make_shared<FnAmbiencePlayer>(
      [bus](QString asset, double volume) { return startBus(bus, std::move(asset), volume); },
      [bus]() { return stopBus(bus); }));
}

}  // namespace qor
