#include "host/core/link_forwarding.h"

#include "host/core/command_line.h"
#include "host/core/host_constants.h"
#include "host/core/host_platform.h"
#include "host/core/host_profile.h"
#include "host/core/utf_convert.h"

#include <vector>

namespace qor::host {

namespace {

WindowHandle findRunningWindow(HostPlatform& platform, std::u16string_view title) {
  // The looks are 100 ms apart from one start to the next: a look that itself
  // waits (the Linux instance answers over a socket) takes from the pause, so
  // a running instance that hangs costs 30 intervals, not twice that.
  const std::chrono::milliseconds first = platform.steadyTime();
  for (int look = 1; look <= kWindowLookAttempts; ++look) {
    if (WindowHandle window = platform.findTopLevelWindow(kWindowClassName, title)) return window;
    // No point in waiting after the last look.
    if (look == kWindowLookAttempts) break;
    const std::chrono::milliseconds next = first + look * kWindowLookInterval;
    const std::chrono::milliseconds now = platform.steadyTime();
    if (next > now) platform.sleep(next - now);
  }
  return nullptr;
}

void bringForward(HostPlatform& platform, WindowHandle window) {
  switch (platform.windowShowState(window)) {
    case ShowState::Minimized:
      platform.showWindow(window, ShowCommand::Restore);
      break;
    case ShowState::Maximized:
      break;  // stays maximised
    case ShowState::Normal:
      platform.showWindow(window, ShowCommand::Show);
      break;
  }
  platform.setForegroundWindow(window);
}

}  // namespace

bool forwardLinkToRunningInstance(HostPlatform& platform) {
  // One instance a profile: the lock and the window searched for are the profile's.
  const std::u16string profile = hostProfileOf(platform).name;
  const LockState lock = platform.createInstanceLock(instanceLockNameFor(profile));
  const std::u16string candidate = singleLinkArgument(platform);
  if (lock != LockState::AlreadyExisted || !isForwardableLink(candidate)) return false;

  const WindowHandle window = findRunningWindow(platform, windowTitleFor(profile));
  if (!window) return false;

  const std::string utf8 = utf8FromUtf16Replacing(candidate);
  if (utf8.empty()) return false;
  // The running instance refuses larger records; this start keeps the link on
  // its own command line instead of losing it.
  if (utf8.size() + 1 > kMaxLinkMessageBytes) return false;

  std::vector<std::byte> message(utf8.size() + 1);
  for (std::size_t i = 0; i < utf8.size(); ++i) message[i] = static_cast<std::byte>(utf8[i]);
  message.back() = std::byte{0};

  if (platform.sendCopyData(window, kDeepLinkCopyDataId, message, kLinkSendTimeout) != SendStatus::Delivered)
    return false;

  bringForward(platform, window);
  return true;
}

}  // namespace qor::host
