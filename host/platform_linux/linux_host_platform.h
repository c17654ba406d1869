#pragma once

// The process services on Linux. There is no console to attach or COM to
// start: a Linux program already writes to the terminal it was started from.

#include "host/core/host_platform.h"
#include "host/platform_linux/instance_client.h"

#include <QString>

#include <string>
#include <vector>

namespace qor::host {

namespace ipc {
class InstanceServer;
}

class LinuxHostPlatform final : public HostPlatform {
 public:
  // `arguments` is the program's argv as it was given, before Qt took any
  // options out of it. `server` holds the lock once it listens.
  LinuxHostPlatform(std::vector<std::string> arguments, ipc::InstanceServer& server);

  LockState createInstanceLock(std::u16string_view name) override;
  std::optional<std::vector<std::u16string>> commandLine() override;
  void sleep(std::chrono::milliseconds duration) override;
  std::chrono::milliseconds steadyTime() override;
  WindowHandle findTopLevelWindow(std::u16string_view className, std::u16string_view title) override;
  SendStatus sendCopyData(WindowHandle window, std::uint32_t id, std::span<const std::byte> data,
                          std::chrono::milliseconds timeout) override;
  ShowState windowShowState(WindowHandle window) override;
  void showWindow(WindowHandle window, ShowCommand command) override;
  void setForegroundWindow(WindowHandle window) override;
  bool attachParentConsole() override { return true; }
  bool debuggerAttached() override { return false; }
  bool allocateConsole() override { return false; }
  bool reopenOnConsole(StdStream) override { return false; }
  void duplicateStdoutOnto(int) override {}
  void resyncStdStreams() override {}
  void initializeCom() override {}
  void uninitializeCom() override {}

 private:
  // The one window a second start talks to: the running instance's, behind the socket.
  WindowHandle remoteWindow() { return &client_; }

  std::vector<std::string> arguments_;
  ipc::InstanceServer& server_;
  QString socketPath_;
  ipc::InstanceClient client_;
};

}  // namespace qor::host
