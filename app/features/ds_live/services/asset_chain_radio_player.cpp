/*
 * Turns radio cues into their asset paths, keeping their order, and awaits the callback given at
 * construction that plays or preloads them.
 */
#include "app/features/ds_live/services/asset_chain_radio_player.h"

namespace qor {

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

}  // namespace qor
