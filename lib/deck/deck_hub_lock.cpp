/*
 * Stores a deadline at the third counted failure and lets it lapse by comparison, with no timer.
 */
#include "lib/deck/deck_hub_lock.h"

namespace qor::deck {

bool DeckHubLock::locked() const {
  return lockedUntil_ && clock().monotonic() < *lockedUntil_;
}

void DeckHubLock::fail() {
  if (locked()) return;
  if (++failures_ >= kFailuresToLock) {
    failures_ = 0;
    lockedUntil_ = clock().monotonic() + kLockTime;
  }
}

}  // namespace qor::deck
