#pragma once

// The host's window services under Qt. Physical pixels of the host's logic
// are Qt's device-independent pixels times the screen's pixel ratio, so the
// DPI the engine reports is 96 times that ratio. The window manager draws the
// frame around the client area, so a frame adds nothing here.

#include "host/core/window_system.h"
#include "host/platform_linux/instance_server.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

#include <vector>

class QWidget;

namespace qor::host {

class QtTopLevelWindow;

class QtWindowSystem final : public WindowSystem, public ipc::WindowDirectory {
 public:
  QtWindowSystem();
  ~QtWindowSystem() override;

  // WindowSystem
  bool registerWindowClass(std::u16string_view className) override;
  void unregisterWindowClass(std::u16string_view className) override;
  MonitorHandle monitorNearest(Point point) override;
  WindowHandle createTopLevelWindow(std::u16string_view className, std::u16string_view title, Point origin, Size size,
                                    Win32Window& owner) override;
  void destroyWindow(WindowHandle window) override;
  bool enableNonClientDpiScaling(WindowHandle) override { return false; }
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

  // ipc::WindowDirectory
  WindowHandle find(std::u16string_view className, std::u16string_view title) override;
  bool contains(WindowHandle window) override;
  std::intptr_t deliverCopyData(WindowHandle window, std::uint32_t id, std::span<const std::byte> data) override;
  ShowState showState(WindowHandle window) override;
  void show(WindowHandle window, ShowCommand command) override;
  void bringToFront(WindowHandle window) override;

  // The module's view by its native window handle (QWidget::winId()): the
  // module runs in this process's toolkit, so the handle names one of its widgets.
  static WindowHandle viewWindowOf(void* nativeWindow);

  // A widget's logical position and size in its screen's physical pixels.
  Rect physicalRect(const QWidget* widget, QPoint logicalTopLeft, QSize logicalSize) const;

 private:
  QtTopLevelWindow* topLevel(WindowHandle window) const;

  std::vector<QString> classes_;
  std::vector<QPointer<QtTopLevelWindow>> windows_;
};

// The pixel ratio of the screen a widget is on (or the primary screen's).
double pixelRatioOf(const QWidget* widget);

}  // namespace qor::host
