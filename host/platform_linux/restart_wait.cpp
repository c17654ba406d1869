#include "host/platform_linux/restart_wait.h"

#include "host/platform_linux/local_socket.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace qor::host {

bool waitForReplacedInstance(const RestartWait& wait) {
  for (int look = 0; look < wait.maxLooks; ++look) {
    if (!wait.oldStillServes()) return true;
    wait.pause(wait.interval);
  }
  return !wait.oldStillServes();
}

void waitForReplacedInstanceAt(const QString& socketPath) {
  const char* value = std::getenv(kRestartedFromEnv);
  if (!value) return;
  char* end = nullptr;
  const long pid = std::strtol(value, &end, 10);
  // Not passed on: a later start from this process is no restart.
  ::unsetenv(kRestartedFromEnv);
  if (!end || *end != '\0' || pid <= 1) return;
  RestartWait wait;
  wait.oldStillServes = [pid, &socketPath] {
    const bool alive = ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
    return alive && ipc::LocalSocket::connectTo(socketPath) != nullptr;
  };
  wait.pause = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
  waitForReplacedInstance(wait);
}

}  // namespace qor::host
