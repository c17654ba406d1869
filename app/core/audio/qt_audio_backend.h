#pragma once

#include "app/core/audio/audio_player.h"

namespace qor {

// Plays assets from the app's resources ("qrc:/assets/sounds/...") with Qt Multimedia.
// A missing sound asset fails its preload; a missing output device leaves
// every player silent.
class QtAudioBackend : public AudioBackend {
 public:
  QtAudioBackend();
  QCoro::Task<> preload(QString asset) override;
  std::unique_ptr<AudioPlayer> createPlayer() override;
};

}  // namespace qor
