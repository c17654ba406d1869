/*
 * Gives sound outputs their inherited defaults, and a silent output that finishes at once.
 */
#include "app/core/moments/qor_sound_player.h"

namespace qor {

QorSoundPlayer::~QorSoundPlayer() = default;

QCoro::Task<> QorSoundPlayer::preload() {
  co_return;
}

bool QorSoundPlayer::canPlay() {
  return true;
}

QCoro::Task<> SilentSoundPlayer::play(QorSoundId, double) {
  co_return;
}

}  // namespace qor
