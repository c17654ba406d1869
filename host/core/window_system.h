#pragma once

// The window services the host's own top-level window needs. The platform
// layer owns the native window procedure: it hands the first message of a new
// window to `Win32Window::attachHandle` and every later one to
// `Win32Window::dispatch`.

#include "host/core/host_types.h"
#include "host/core/window_message.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace qor::host {

class Win32Window;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  virtual bool registerWindowClass(std::u16string_view className) = 0;
  virtual void unregisterWindowClass(std::u16string_view className) = 0;

  virtual MonitorHandle monitorNearest(Point point) = 0;

  // Creates a hidden top-level window of the class with the standard
  // overlapped-window style, its outer rectangle at `origin` with `size`, no
  // parent, no menu, `owner` as the creation parameter. Null on failure.
  virtual WindowHandle createTopLevelWindow(std::u16string_view className, std::u16string_view title, Point origin,
                                            Size size, Win32Window& owner) = 0;
  virtual void destroyWindow(WindowHandle window) = 0;

  // Turns on the system's scaling of the non-client area when the system
  // offers it; false when it does not (nothing happens then).
  virtual bool enableNonClientDpiScaling(WindowHandle window) = 0;

  // The system's default handling of a message.
  virtual std::intptr_t defaultProcedure(const WindowMessage& message) = 0;

  virtual unsigned dpiForWindow(WindowHandle window) = 0;
  // Grows a client rectangle by the frame of the window's current style and
  // extended style, without a menu, at `dpi`.
  virtual Rect adjustForFrame(WindowHandle window, Rect client, unsigned dpi) = 0;
  // Answers a min/max-size query (the message's own record) with a minimum tracking size.
  virtual void setMinimumTrackSize(const WindowMessage& message, Size size) = 0;

  // Moves and sizes a window without changing its Z-order or activating it.
  virtual void setWindowRectQuietly(WindowHandle window, Rect rect) = 0;
  virtual Size clientSize(WindowHandle window) = 0;
  virtual void setParent(WindowHandle child, WindowHandle parent) = 0;
  virtual void moveWindow(WindowHandle window, Rect rect, bool repaint) = 0;
  virtual void setFocus(WindowHandle window) = 0;
  // Returns whether the window was visible before.
  virtual bool showWindow(WindowHandle window, ShowCommand command) = 0;

  virtual void postQuit(int exitCode) = 0;
  // Gets, translates and dispatches messages until the quit message arrives.
  virtual void runMessageLoop() = 0;

  // A DWORD value under the current user's settings; nullopt when it cannot be read.
  virtual std::optional<std::uint32_t> readCurrentUserDword(std::u16string_view key, std::u16string_view value) = 0;
  // Sets a boolean attribute of the desktop window manager on a window.
  virtual void setWindowManagerAttribute(WindowHandle window, std::uint32_t attribute, bool value) = 0;
};

}  // namespace qor::host
