#pragma once

// The process services on Windows.

#include "host/core/host_platform.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace qor::host {

class WinHostPlatform final : public HostPlatform {
 public:
  WinHostPlatform() = default;
  WinHostPlatform(const WinHostPlatform&) = delete;
  WinHostPlatform& operator=(const WinHostPlatform&) = delete;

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
  bool attachParentConsole() override;
  bool debuggerAttached() override;
  bool allocateConsole() override;
  bool reopenOnConsole(StdStream stream) override;
  void duplicateStdoutOnto(int fd) override;
  void resyncStdStreams() override;
  void initializeCom() override;
  void uninitializeCom() override;

 private:
  // Never closed: the lock lasts exactly as long as the process.
  HANDLE lock_ = nullptr;
};

// A command line split by the shell's rules; nullopt when the split fails.
std::optional<std::vector<std::u16string>> splitCommandLine(const wchar_t* commandLine);

// The Win32 show command for one of ours.
int toShowCommand(ShowCommand command);

}  // namespace qor::host
