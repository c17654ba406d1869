#pragma once

#include "app/features/ds_live/services/live_radio_sounds.h"

#include <functional>

namespace qor {

// The radio cue player start-up installs: maps cues to their assets and hands
// them to the chain player.
class AssetChainRadioPlayer : public LiveRadioPlayer {
 public:
  using PlayChain = std::function<QCoro::Task<>(QList<QString>, double)>;
  using Preload = std::function<QCoro::Task<>(QList<QString>)>;
  AssetChainRadioPlayer(PlayChain playChain, Preload preload)
      : playChain_(std::move(playChain)), preload_(std::move(preload)) {}
  QCoro::Task<> playChain(QList<LiveRadioSound> sounds, double volume) override;
  QCoro::Task<> preload() override;

 private:
  PlayChain playChain_;
  Preload preload_;
};

}  // namespace qor
