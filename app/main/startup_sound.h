#pragma once

#include "app/features/briefing/bus/bus_ambience.h"
#include "app/features/ds_live/feedback/live_radio_sounds.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace qor {

class AudioPlayer;

// Loops ambience assets: one player per asset, created on its first start and
// kept for the life of the app. A second start of a playing asset only changes
// its volume.
class AudioplayersLoopPlayer {
 public:
  AudioplayersLoopPlayer();
  ~AudioplayersLoopPlayer();
  QCoro::Task<> start(QString asset, double volume);
  QCoro::Task<> stop(QString asset);
  int playerCount() const { return static_cast<int>(players_.size()); }

 private:
  std::unordered_map<QString, std::unique_ptr<AudioPlayer>> players_;
};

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

// An ambience player made of a start and a stop callback.
class FnAmbiencePlayer : public AmbiencePlayer {
 public:
  using Start = std::function<QCoro::Task<>(QString, double)>;
  using Stop = std::function<QCoro::Task<>()>;
  FnAmbiencePlayer(Start start, Stop stop) : start_(std::move(start)), stop_(std::move(stop)) {}
  QCoro::Task<> start(QString asset, double volume) override { return start_(std::move(asset), volume); }
  QCoro::Task<> stop() override { return stop_(); }

 private:
  Start start_;
  Stop stop_;
};

// Builds the sound players and hands them to the feedback, radio, car and bus singletons.
void wireSoundPlayers();

}  // namespace qor
