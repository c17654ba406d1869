/*
 * Starts the preload on a new feedback object, then installs that object as the singleton.
 */
#include "app/main/startup_sound.h"

#include "app/core/moments/pooled_sound_player.h"
#include "app/core/moments/qor_feedback.h"
#include "lib/base/unhandled.h"

#include <memory>

namespace qor {

void wireSoundPlayers() {
  auto feedback = std::make_unique<QorFeedback>(std::make_shared<PooledSoundPlayer>());
  // Must come before the move below, which leaves `feedback` null.
  startDetached(feedback->preloadIfOn());
  QorFeedback::setInstance(std::move(feedback));
}

}  // namespace qor
