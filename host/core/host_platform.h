#pragma once

// The process-level services the host needs from the operating system: the
// instance lock, the command line, consoles, COM, the running instance's
// window and a sleep. Windows implements them with Win32; Linux with Qt.

#include "host/core/host_types.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qor::host {

class HostPlatform {
 public:
  virtual ~HostPlatform() = default;

  // Creates (or opens) the named instance lock and reports what the system
  // said right after the call. The lock stays held until the process ends.
  virtual LockState createInstanceLock(std::u16string_view name) = 0;

  // The process's command line split by the shell's rules, the program's own
  // path first; nullopt when the split fails.
  virtual std::optional<std::vector<std::u16string>> commandLine() = 0;

  // Blocks the calling thread. Tests replace it, so waits cost no real time.
  virtual void sleep(std::chrono::milliseconds duration) = 0;
  // A monotonic clock, to keep waits to their bound when a call itself takes
  // time. Tests replace it with the time their sleeps and calls account for.
  virtual std::chrono::milliseconds steadyTime() = 0;

  // A top-level window of the given class whose title is exactly `title`, in
  // any process of this user session; null when there is none.
  virtual WindowHandle findTopLevelWindow(std::u16string_view className, std::u16string_view title) = 0;

  // Sends a copy-data message (wParam 0) once, giving up when the receiver is
  // hung or has not answered within `timeout`.
  virtual SendStatus sendCopyData(WindowHandle window, std::uint32_t id, std::span<const std::byte> data,
                                  std::chrono::milliseconds timeout) = 0;

  // Placement and activation of another process's window.
  virtual ShowState windowShowState(WindowHandle window) = 0;
  virtual void showWindow(WindowHandle window, ShowCommand command) = 0;
  virtual void setForegroundWindow(WindowHandle window) = 0;

  // Consoles and the standard streams.
  virtual bool attachParentConsole() = 0;
  virtual bool debuggerAttached() = 0;
  virtual bool allocateConsole() = 0;
  // Reopens the stream onto the console device in write mode.
  virtual bool reopenOnConsole(StdStream stream) = 0;
  // Makes descriptor `fd` a duplicate of standard output's descriptor.
  virtual void duplicateStdoutOnto(int fd) = 0;
  // Re-synchronises the program's output stream objects with the standard I/O handles.
  virtual void resyncStdStreams() = 0;

  // COM on the calling thread, as a single-threaded apartment.
  virtual void initializeCom() = 0;
  virtual void uninitializeCom() = 0;
};

}  // namespace qor::host
