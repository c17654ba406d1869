/*
 * Runs the life of a top-level window: it is created at a place scaled to its monitor, its title
 * bar themed, and dispatched messages then keep the child filling the client area. Destruction can
 * start from the object or from the native window, and the one leads into the other, so the
 * teardown has to bear re-entry. Two statics shared by the instances decide when the window class
 * is registered and unregistered.
 */
#include "host/core/win32_window.h"

#include "host/core/engine.h"
#include "host/core/host_constants.h"
#include "host/core/title_bar_theme.h"
#include "host/core/window_system.h"

namespace qor::host {

int Win32Window::liveCount_ = 0;
bool Win32Window::classRegistered_ = false;

// At 144 DPI 15 becomes 22 and -15 becomes -22. Widening before the multiplication keeps the
// product from overflowing int.
int scaleForDpi(int value, unsigned dpi) {
  // Integer arithmetic: a floating-point scale such as 110/96 can land just
  // below a whole number and truncate one pixel short.
  return static_cast<int>(static_cast<long long>(value) * dpi / static_cast<long long>(kBaseDpi));
}

Win32Window::Win32Window(WindowSystem& windows, Engine& engine) : windows_(windows), engine_(engine) {
  ++liveCount_;
}

Win32Window::~Win32Window() {
  // Lowered first, so that destroy sees 0 for the last object and unregisters the class. An
  // override of onDestroy no longer runs from here.
  --liveCount_;
  destroy();
}

bool Win32Window::create(std::u16string_view title, Point origin, Size size) {
  // A second create replaces the window. This object is still counted, so the class stays
  // registered.
  destroy();
  if (!classRegistered_) {
    windows_.registerWindowClass(kWindowClassName);
    classRegistered_ = true;
  }
  unsigned dpi = engine_.dpiForMonitor(windows_.monitorNearest(origin));
  // A DPI of 0 would scale the position and size to nothing.
  if (dpi == 0) dpi = kBaseDpi;
  const Point scaledOrigin{scaleForDpi(origin.x, dpi), scaleForDpi(origin.y, dpi)};
  const Size scaledSize{scaleForDpi(size.width, dpi), scaleForDpi(size.height, dpi)};
  const WindowHandle window = windows_.createTopLevelWindow(kWindowClassName, title, scaledOrigin, scaledSize, *this);
  if (!window) return false;
  window_ = window;
  applyTitleBarTheme(windows_, window);
  return onCreate();
}

bool Win32Window::show() {
  return windows_.showWindow(window_, ShowCommand::ShowNormal);
}

void Win32Window::destroy() {
  // Runs on each call, even before the first window exists, and again when the destroy message
  // re-enters, so overrides must tolerate repeats.
  onDestroy();
  if (window_) {
    // Forgotten first: destroying the window sends the destroy message, which comes back here.
    const WindowHandle window = window_;
    window_ = nullptr;
    windows_.destroyWindow(window);
  }
  if (liveCount_ == 0 && classRegistered_) {
    windows_.unregisterWindowClass(kWindowClassName);
    classRegistered_ = false;
  }
}

void Win32Window::setChildContent(WindowHandle content) {
  child_ = content;
  windows_.setParent(content, window_);
  const Size client = windows_.clientSize(window_);
  windows_.moveWindow(content, Rect{0, 0, client.width, client.height}, true);
  windows_.setFocus(content);
}

void Win32Window::attachHandle(WindowHandle window) {
  // Older systems lack the call; the frame then simply does not scale.
  windows_.enableNonClientDpiScaling(window);
  window_ = window;
}

std::intptr_t Win32Window::handleMessage(const WindowMessage& message) {
  switch (message.kind) {
    case MessageKind::Destroy:
      // The native window is already going: with the handle dropped, destroy does not ask for its
      // destruction again.
      window_ = nullptr;
      destroy();
      if (quitOnClose_) windows_.postQuit(0);
      return 0;
    case MessageKind::DpiChanged:
      windows_.setWindowRectQuietly(message.window, message.suggestedRect);
      return 0;
    case MessageKind::Size:
      if (child_) {
        const Size client = windows_.clientSize(message.window);
        windows_.moveWindow(child_, Rect{0, 0, client.width, client.height}, true);
      }
      return 0;
    case MessageKind::Activate:
      if (child_) windows_.setFocus(child_);
      return 0;
    case MessageKind::GetMinMaxInfo: {
      const unsigned dpi = windows_.dpiForWindow(message.window);
      // The minimum applies to the client area, so it is scaled first and the frame added
      // afterwards.
      const Rect client{0, 0, scaleForDpi(kMinimumClientSize.width, dpi), scaleForDpi(kMinimumClientSize.height, dpi)};
      const Rect outer = windows_.adjustForFrame(message.window, client, dpi);
      windows_.setMinimumTrackSize(message, Size{outer.width(), outer.height()});
      return 0;
    }
    case MessageKind::ColorizationChanged:
      applyTitleBarTheme(windows_, message.window);
      return 0;
    default:
      return windows_.defaultProcedure(message);
  }
}

bool Win32Window::onCreate() {
  return true;
}

void Win32Window::onDestroy() {}

}  // namespace qor::host
