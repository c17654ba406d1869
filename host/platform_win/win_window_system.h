#pragma once

// The host's window services on Windows, and the window procedure that feeds
// the host's window objects their messages.

#include "host/core/window_system.h"

#include <windows.h>

namespace qor::host {

class WinWindowSystem final : public WindowSystem {
 public:
  WinWindowSystem();

  bool registerWindowClass(std::u16string_view className) override;
  void unregisterWindowClass(std::u16string_view className) override;
  MonitorHandle monitorNearest(Point point) override;
  WindowHandle createTopLevelWindow(std::u16string_view className, std::u16string_view title, Point origin, Size size,
                                    Win32Window& owner) override;
  void destroyWindow(WindowHandle window) override;
  bool enableNonClientDpiScaling(WindowHandle window) override;
  std::intptr_t defaultProcedure(const WindowMessage& message) override;
  unsigned dpiForWindow(WindowHandle window) override;
  Rect adjustForFrame(WindowHandle window, Rect client, unsigned dpi) override;
  void setMinimumTrackSize(const WindowMessage& message, Size size) override;
  void setWindowRectQuietly(WindowHandle window, Rect rect) override;
  Size clientSize(WindowHandle window) override;
  void setParent(WindowHandle child, WindowHandle parent) override;
  void moveWindow(WindowHandle window, Rect rect, bool repaint) override;
  void setFocus(WindowHandle window) override;
  bool showWindow(WindowHandle window, ShowCommand command) override;
  void postQuit(int exitCode) override;
  void runMessageLoop() override;
  std::optional<std::uint32_t> readCurrentUserDword(std::u16string_view key, std::u16string_view value) override;
  void setWindowManagerAttribute(WindowHandle window, std::uint32_t attribute, bool value) override;

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HINSTANCE instance_;
};

// The host's form of a Win32 message: its kind, the suggested rectangle of a
// DPI change and the record of a copy-data message decoded, the rest as is.
WindowMessage decodeWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The application icon group in the executable's resources.
inline constexpr int kAppIconResource = 101;

}  // namespace qor::host
