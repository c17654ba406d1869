#pragma once

// The host's top-level window: DPI-aware, hidden until its content has drawn,
// its whole client area given to one child window. The logic is the same on
// every platform; the platform's window procedure feeds it messages through
// `attachHandle` and `dispatch` (the name follows the Win32 window model the
// Linux layer reproduces with Qt).

#include "host/core/host_types.h"
#include "host/core/window_message.h"

#include <cstdint>
#include <string_view>

namespace qor::host {

class Engine;
class WindowSystem;

class Win32Window {
 public:
  Win32Window(WindowSystem& windows, Engine& engine);
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window, hidden, at `origin` with `size` (logical pixels at
  // 96 DPI, scaled to the monitor nearest to `origin`). False on failure.
  bool create(std::u16string_view title, Point origin, Size size);
  // Shows the window in its normal state; returns whether it was visible before.
  bool show();
  // Destroys the window; with the last live object, unregisters the class.
  void destroy();
  void setChildContent(WindowHandle content);
  // When set, destroying the window posts the quit message.
  void setQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }

  WindowHandle handle() const { return window_; }
  WindowHandle childContent() const { return child_; }

  // For the platform's window procedure: the first message of a new window
  // (non-client creation), and every message after it.
  void attachHandle(WindowHandle window);
  std::intptr_t dispatch(const WindowMessage& message) { return handleMessage(message); }

  static int liveWindowCount() { return liveCount_; }
  static bool windowClassRegistered() { return classRegistered_; }

 protected:
  virtual std::intptr_t handleMessage(const WindowMessage& message);
  // True when the window is ready.
  virtual bool onCreate();
  virtual void onDestroy();

  WindowSystem& windowSystem() const { return windows_; }
  Engine& engine() const { return engine_; }

 private:
  WindowSystem& windows_;
  Engine& engine_;
  WindowHandle window_ = nullptr;
  WindowHandle child_ = nullptr;
  bool quitOnClose_ = false;

  static int liveCount_;
  static bool classRegistered_;
};

// `value` (logical pixels at 96 DPI) at `dpi`, truncated toward zero.
int scaleForDpi(int value, unsigned dpi);

}  // namespace qor::host
