#pragma once

#include "app/core/audio/audio_player.h"

#include <QString>

#include <functional>
#include <memory>

namespace qor {

// Hands out players at once but loads the real backend only when a player
// first plays, so nothing of the sound system loads before the app's first
// sound. The load is tried once; when it fails every player stays silent and
// one log line says why.
class LazyAudioBackend : public AudioBackend {
 public:
  // Returns the backend, or null with the reason in `error`.
  using Loader = std::function<std::unique_ptr<AudioBackend>(QString* error)>;

  explicit LazyAudioBackend(Loader load);
  ~LazyAudioBackend() override;

  std::unique_ptr<AudioPlayer> createPlayer() override;
  // Passed on once the backend is loaded; before that there is nothing to warm.
  QCoro::Task<> preload(QString asset) override;

  // True once the load was tried.
  bool tried() const { return backend_ != nullptr; }
  // Why every player stays silent (the load failed, or the machine cannot
  // play); empty before the load and when it succeeded.
  const QString& silentBecause() const { return silentBecause_; }
  // The loaded backend, or a silent one when the load failed; loads it first.
  AudioBackend& backend();
  // Loads the backend (its probe asks whether this machine has an output)
  // and answers false when every player stays silent.
  bool canPlay() override;

 private:
  Loader load_;
  std::unique_ptr<AudioBackend> backend_;
  QString silentBecause_;
};

}  // namespace qor
