/*
 * Carries out Win32-style window calls on Qt widgets. Callers give window positions and sizes in
 * physical pixels, which are converted to Qt's logical ones with the pixel ratio of the widget's
 * screen. Top-level windows are kept in a list of guarded pointers, which serves both the host's
 * own calls and the lookups made for a second start. Messages reach a window's owner through the
 * window, and destruction runs in a fixed order: mark, notify, detach, forget, delete.
 */
#include "host/platform_linux/qt_window_system.h"

#include "host/core/host_constants.h"
#include "host/core/win32_window.h"
#include "host/platform_linux/qt_top_level_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qor::host {

namespace {

// The length is passed along because a string view need not end in a NUL.
QString toQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The handle is an untyped pointer, so this cast holds only if a QWidget* was stored. That is why
// windows are converted to QWidget* before they are handed out.
QWidget* widgetOf(WindowHandle window) {
  return static_cast<QWidget*>(window);
}

// Rounds to the nearest pixel, so a round trip can be off by one: at ratio 1.5, 100 physical
// becomes 67 logical, which converts back to 101.
int toLogical(int physical, double ratio) {
  return static_cast<int>(std::lround(physical / ratio));
}
int toPhysical(int logical, double ratio) {
  return static_cast<int>(std::lround(logical * ratio));
}

}  // namespace

// Falls back to the primary screen and then to 1.0. The result is always above zero, since callers
// divide by it.
double pixelRatioOf(const QWidget* widget) {
  const QScreen* screen = widget ? widget->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  const double ratio = screen ? screen->devicePixelRatio() : 1.0;
  return ratio > 0 ? ratio : 1.0;
}

QtWindowSystem::QtWindowSystem() = default;

WindowHandle QtWindowSystem::viewWindowOf(void* nativeWindow) {
  return static_cast<QWidget*>(QWidget::find(reinterpret_cast<WId>(nativeWindow)));
}

QtWindowSystem::~QtWindowSystem() {
  // Owners are detached first, so events raised while a widget is deleted no longer reach them.
  // Entries whose widget is already gone are null.
  for (const auto& w : windows_) {
    if (!w) continue;
    w->detachOwner();
    delete w.data();
  }
}

bool QtWindowSystem::registerWindowClass(std::u16string_view className) {
  const QString name = toQString(className);
  // Registering a name twice leaves one entry, so a single unregister removes it.
  if (std::find(classes_.begin(), classes_.end(), name) == classes_.end()) classes_.push_back(name);
  return true;
}

void QtWindowSystem::unregisterWindowClass(std::u16string_view className) {
  std::erase(classes_, toQString(className));
}

MonitorHandle QtWindowSystem::monitorNearest(Point point) {
  // Qt's coordinates are already device independent, like the 96 DPI origin.
  QScreen* screen = QGuiApplication::screenAt(QPoint(point.x, point.y));
  // A point outside every screen gets the primary one.
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen;
}

WindowHandle QtWindowSystem::createTopLevelWindow(std::u16string_view className, std::u16string_view title,
                                                  Point origin, Size size, Win32Window& owner) {
  const QString name = toQString(className);
  // An unregistered class is refused before anything is created.
  if (std::find(classes_.begin(), classes_.end(), name) == classes_.end()) return nullptr;

  auto* window = new QtTopLevelWindow(*this, owner, name);
  window->setWindowTitle(toQString(title));
  const WindowHandle handle = static_cast<QWidget*>(window);
  windows_.emplace_back(window);
  // The owner gets the handle before the first message, because moving, resizing and creating the
  // native window below can already send it some.
  owner.attachHandle(handle);

  const double ratio = pixelRatioOf(window);
  window->move(toLogical(origin.x, ratio), toLogical(origin.y, ratio));
  window->resize(toLogical(size.width, ratio), toLogical(size.height, ratio));
  window->winId();  // the native window exists from here on, hidden
  // Needs the native window made just above: until then windowHandle() is null and nothing would
  // be connected.
  window->watchScreen();

  WindowMessage minMax;
  minMax.kind = MessageKind::GetMinMaxInfo;
  // Lets the owner set its minimum size before the window is first shown.
  window->send(minMax);
  return handle;
}

void QtWindowSystem::destroyWindow(WindowHandle handle) {
  QtTopLevelWindow* window = topLevel(handle);
  // A second call, for example from the owner's Destroy handler, ends here, so Destroy is sent
  // once.
  if (!window || window->destroying()) return;
  window->markDestroying();
  WindowMessage destroy;
  destroy.kind = MessageKind::Destroy;
  window->send(destroy);
  // The owner still hears Destroy, but nothing after it, such as events caused by hiding.
  window->detachOwner();
  // From here on the handle is unknown to lookups. Null entries are cleared out along the way.
  std::erase_if(windows_, [window](const QPointer<QtTopLevelWindow>& w) { return !w || w == window; });
  window->hide();
  // Not while one of its own events is on the stack.
  if (window->inEvent()) {
    window->deleteLater();
  } else {
    delete window;
  }
}

std::intptr_t QtWindowSystem::defaultProcedure(const WindowMessage& message) {
  if (message.kind == MessageKind::Close) destroyWindow(message.window);
  return 0;
}

unsigned QtWindowSystem::dpiForWindow(WindowHandle window) {
  return static_cast<unsigned>(std::lround(kBaseDpi * pixelRatioOf(widgetOf(window))));
}

// Sizes of a top-level widget exclude the frame, so the client rectangle can be used as it is.
Rect QtWindowSystem::adjustForFrame(WindowHandle, Rect client, unsigned) {
  return client;
}

void QtWindowSystem::setMinimumTrackSize(const WindowMessage& message, Size size) {
  QWidget* window = widgetOf(message.window);
  const double ratio = pixelRatioOf(window);
  window->setMinimumSize(toLogical(size.width, ratio), toLogical(size.height, ratio));
}

void QtWindowSystem::setWindowRectQuietly(WindowHandle handle, Rect rect) {
  QWidget* window = widgetOf(handle);
  const double ratio = pixelRatioOf(window);
  // For a top-level widget, move places the corner of the frame, while resize sets the size inside
  // it.
  window->move(toLogical(rect.left, ratio), toLogical(rect.top, ratio));
  window->resize(toLogical(rect.width(), ratio), toLogical(rect.height(), ratio));
}

Size QtWindowSystem::clientSize(WindowHandle handle) {
  const QWidget* window = widgetOf(handle);
  const double ratio = pixelRatioOf(window);
  return Size{toPhysical(window->width(), ratio), toPhysical(window->height(), ratio)};
}

void QtWindowSystem::setParent(WindowHandle child, WindowHandle parent) {
  QWidget* content = widgetOf(child);
  content->setParent(widgetOf(parent));
  // A Win32 child is visible with its parent; a reparented widget is hidden until shown.
  content->setVisible(true);
}

void QtWindowSystem::moveWindow(WindowHandle handle, Rect rect, bool repaint) {
  QWidget* window = widgetOf(handle);
  const double ratio = pixelRatioOf(window);
  window->setGeometry(toLogical(rect.left, ratio), toLogical(rect.top, ratio), toLogical(rect.width(), ratio),
                      toLogical(rect.height(), ratio));
  if (repaint) window->update();
}

void QtWindowSystem::setFocus(WindowHandle window) {
  widgetOf(window)->setFocus(Qt::ActiveWindowFocusReason);
}

bool QtWindowSystem::showWindow(WindowHandle handle, ShowCommand command) {
  QWidget* window = widgetOf(handle);
  // Taken before the change, because the result is the earlier visibility, as with Win32's
  // ShowWindow.
  const bool wasVisible = window->isVisible();
  switch (command) {
    case ShowCommand::Restore:
      // Clears only the minimized flag, so a window that was maximized before comes back
      // maximized; ShowNormal clears both.
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
      window->show();
      break;
    case ShowCommand::Show:
      window->show();
      break;
    case ShowCommand::ShowNormal:
      window->showNormal();
      break;
  }
  return wasVisible;
}

void QtWindowSystem::postQuit(int exitCode) {
  // Posted, like the quit message: the loop ends when it gets there, even if it has not started yet.
  QMetaObject::invokeMethod(
      qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

void QtWindowSystem::runMessageLoop() {
  QApplication::exec();
}

std::optional<std::uint32_t> QtWindowSystem::readCurrentUserDword(std::u16string_view key, std::u16string_view value) {
  // Only this one registry value is emulated; for others the caller gets no value.
  if (key != kPersonalizeKey || value != kAppsUseLightThemeValue) return std::nullopt;
  // Qt 6.4 has no colour-scheme query (QStyleHints::colorScheme came with 6.5);
  // the desktop's palette says the same: light text on a dark window is a dark theme.
  const QPalette palette = QGuiApplication::palette();
  const bool dark = palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
  // 0 stands for dark and 1 for light. Window lightness 30 with text at 220 gives 0; equal values
  // count as light.
  return dark ? 0u : 1u;
}

void QtWindowSystem::setWindowManagerAttribute(WindowHandle, std::uint32_t, bool) {
  // The window manager draws Linux title bars in its own theme; Qt 6.4 offers
  // no hint to ask it for a dark one, so the choice stays with the desktop.
}

WindowHandle QtWindowSystem::find(std::u16string_view className, std::u16string_view title) {
  const QString name = toQString(className);
  const QString text = toQString(title);
  for (const auto& w : windows_) {
    // Both strings have to match exactly, and a window being destroyed is passed over.
    if (w && !w->destroying() && w->className() == name && w->windowTitle() == text)
      return static_cast<QWidget*>(w.data());
  }
  return nullptr;
}

bool QtWindowSystem::contains(WindowHandle window) {
  return topLevel(window) != nullptr;
}

std::intptr_t QtWindowSystem::deliverCopyData(WindowHandle handle, std::uint32_t id, std::span<const std::byte> data) {
  QtTopLevelWindow* window = topLevel(handle);
  // A window stays in the list while its Destroy message is handled, so being listed is not enough
  // here.
  if (!window || window->destroying()) return 0;
  WindowMessage message;
  message.kind = MessageKind::CopyData;
  message.copyDataId = id;
  message.copyData = data;
  return window->send(message);
}

ShowState QtWindowSystem::showState(WindowHandle handle) {
  // The handle is not looked up here; InstanceServer asks contains() before it calls this.
  const QWidget* window = widgetOf(handle);
  // Tested first, because a minimized window can keep its maximized flag.
  if (window->isMinimized()) return ShowState::Minimized;
  if (window->isMaximized()) return ShowState::Maximized;
  return ShowState::Normal;
}

void QtWindowSystem::show(WindowHandle window, ShowCommand command) {
  showWindow(window, command);
}

void QtWindowSystem::bringToFront(WindowHandle handle) {
  QWidget* window = widgetOf(handle);
  window->raise();
  window->activateWindow();
}

Rect QtWindowSystem::physicalRect(const QWidget* widget, QPoint logicalTopLeft, QSize logicalSize) const {
  const double ratio = pixelRatioOf(widget);
  const int left = toPhysical(logicalTopLeft.x(), ratio);
  const int top = toPhysical(logicalTopLeft.y(), ratio);
  // The far edges are the near ones plus the converted size, so the width matches what clientSize
  // gives. At ratio 1.5, x 11 and width 101 become 17 and 152, so right is 169; converting 112
  // directly would give 168.
  return Rect{left, top, left + toPhysical(logicalSize.width(), ratio), top + toPhysical(logicalSize.height(), ratio)};
}

QtTopLevelWindow* QtWindowSystem::topLevel(WindowHandle window) const {
  for (const auto& w : windows_) {
    // Compares addresses only, so a handle whose window is gone is never dereferenced.
    if (w && static_cast<QWidget*>(w.data()) == window) return w.data();
  }
  return nullptr;
}

}  // namespace qor::host
