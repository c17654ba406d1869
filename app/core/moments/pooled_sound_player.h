#pragma once

#include "app/core/moments/qor_sound_player.h"
#include "lib/base/async.h"

#include <map>
#include <memory>
#include <vector>

namespace qor {

class AudioBackend;
class AudioPlayer;

// The cues from "assets/sounds/<name>.wav" over the app's audio backend. Each
// cue has a pool of players, created on its first use or at preload: one
// player to begin with, a new one when all are busy, and at most two idle
// ones kept for reuse. A cue whose asset fails to load stays silent for the
// rest of the run. Errors are logged with the "QorSound" tag and never reach
// the caller.
class PooledSoundPlayer : public QorSoundPlayer {
 public:
  static constexpr int kIdleLimit = 2;

  // The app's audio backend unless one is given (not owned).
  explicit PooledSoundPlayer(AudioBackend* backend = nullptr);
  ~PooledSoundPlayer() override;

  QCoro::Task<> preload() override;
  QCoro::Task<> play(QorSoundId id, double volume) override;
  // The backend's answer: false once its probe found no way to play.
  bool canPlay() override;

  // Players held for the cue (tests).
  int poolSize(QorSoundId id) const;

 private:
  struct Pool {
    QString asset;
    std::vector<std::unique_ptr<AudioPlayer>> players;
  };
  // The pending pool of one cue; `pool` stays empty when its asset failed.
  struct Slot {
    Completer<> ready;
    std::shared_ptr<Pool> pool;
  };
  using SlotPtr = std::shared_ptr<Slot>;

  AudioBackend& backend() const;
  SlotPtr pool(QorSoundId id);
  static QCoro::Task<> createPool(AudioBackend* backend, QorSoundId id, SlotPtr slot);
  static AudioPlayer* readyPlayer(Pool& pool, AudioBackend& backend);

  AudioBackend* backend_;
  std::map<QorSoundId, SlotPtr> pools_;
};

}  // namespace qor
