/*
 * Serves both roles a start can have: taking the lock goes to the server in this process, while
 * finding and steering the running instance's window goes through the client and its socket. The
 * path is set when the lock is asked for, so that call has to come before a window search. The
 * window handle given out is only a token, compared here but not dereferenced.
 */
#include "host/platform_linux/linux_host_platform.h"

#include "host/core/utf_convert.h"
#include "host/platform_linux/instance_protocol.h"
#include "host/platform_linux/instance_server.h"

#include <thread>

namespace qor::host {

namespace {
// How long one look waits for the running instance to answer.
constexpr std::chrono::milliseconds kFindReplyTimeout{100};
constexpr std::chrono::milliseconds kShowStateTimeout{500};
}  // namespace

LinuxHostPlatform::LinuxHostPlatform(std::vector<std::string> arguments, ipc::InstanceServer& server)
    : arguments_(std::move(arguments)), server_(server) {}

LockState LinuxHostPlatform::createInstanceLock(std::u16string_view name) {
  socketPath_ = ipc::socketPathFor(name);
  // The path is kept even when the lock is already held, which is the case in which the search
  // needs it.
  return server_.listen(socketPath_);
}

std::optional<std::vector<std::u16string>> LinuxHostPlatform::commandLine() {
  // argv is bytes; bytes that are not UTF-8 stay recognisable as invalid.
  std::vector<std::u16string> out;
  out.reserve(arguments_.size());
  for (const std::string& a : arguments_) out.push_back(utf16FromUtf8Escaping(a));
  return out;
}

void LinuxHostPlatform::sleep(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

std::chrono::milliseconds LinuxHostPlatform::steadyTime() {
  // The clock's starting point is unspecified, so only differences between two results mean
  // anything.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

WindowHandle LinuxHostPlatform::findTopLevelWindow(std::u16string_view className, std::u16string_view title) {
  return client_.findWindow(socketPath_, className, title, kFindReplyTimeout) ? remoteWindow() : nullptr;
}

SendStatus LinuxHostPlatform::sendCopyData(WindowHandle window, std::uint32_t id, std::span<const std::byte> data,
                                           std::chrono::milliseconds timeout) {
  if (window != remoteWindow()) return SendStatus::Failed;
  return client_.sendCopyData(id, data, timeout);
}

ShowState LinuxHostPlatform::windowShowState(WindowHandle window) {
  // A handle other than the token counts as Normal, without a round trip.
  return window == remoteWindow() ? client_.showState(kShowStateTimeout) : ShowState::Normal;
}

void LinuxHostPlatform::showWindow(WindowHandle window, ShowCommand command) {
  if (window == remoteWindow()) client_.show(command);
}

void LinuxHostPlatform::setForegroundWindow(WindowHandle window) {
  if (window == remoteWindow()) client_.setForeground();
}

}  // namespace qor::host
