#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace qor::host {

// A process the app started to replace itself (after an update) names the
// process it replaces in this variable. That one may still hold the
// instance socket for a moment while it settles and ends; the new process
// waits for the socket to close, so that it takes the lock as the one
// running instance instead of starting beside a dying one.
inline constexpr char kRestartedFromEnv[] = "QOR_RESTARTED_FROM_PID";

struct RestartWait {
  std::function<bool()> oldStillServes;  // the socket still answers and the old process lives
  std::function<void(std::chrono::milliseconds)> pause;
  int maxLooks = 100;                     // 100 looks of 100 ms: 10 s at most
  std::chrono::milliseconds interval{100};
};

// True once the old instance is gone; false when it still serves after the
// last look (the new process then starts anyway).
bool waitForReplacedInstance(const RestartWait& wait);

// Reads and clears the variable; waits on `socketPath` while the named
// process lives. Nothing without the variable.
void waitForReplacedInstanceAt(const QString& socketPath);

}  // namespace qor::host
