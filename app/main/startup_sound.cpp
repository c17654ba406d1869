#include "app/main/startup_sound.h"

#include "app/core/moments/qor_feedback.h"

#include <memory>

namespace qor {

void wireSoundPlayers() {
  auto feedback = std::make_unique<QorFeedback>(std::make_shared<AudioplayersSoundPlayer>());
  feedback->preloadIfOn();
  QorFeedback::setInstance(std::move(feedback));
}

}  // namespace qor
