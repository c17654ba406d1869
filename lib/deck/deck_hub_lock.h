#pragma once

#include "lib/base/clock.h"

#include <optional>

namespace qor::deck {

// The lock-out of one key prefix: three counted failures in a row, with no
// success between them, lock the prefix for 60 seconds; failures while it is
// locked are not counted. Runs on the monotonic time of the clock in use.
class DeckHubLock {
 public:
  static constexpr int kFailuresToLock = 3;
  static constexpr Micros kLockTime = std::chrono::seconds(60);

  bool locked() const;
  void fail();
  // Resets the failures; a lock in force stays.
  void succeed() { failures_ = 0; }

  int failures() const { return failures_; }

 private:
  int failures_ = 0;
  std::optional<Micros> lockedUntil_;
};

}  // namespace qor::deck
