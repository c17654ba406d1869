#pragma once

#include "app/core/audio/audio_player.h"

namespace qor {

// Plays assets from the app's resources ("qrc:/assets/sounds/...") with Qt Multimedia.
class QtAudioBackend : public AudioBackend {
 public:
  std::unique_ptr<AudioPlayer> createPlayer() override;
};

}  // namespace qor
