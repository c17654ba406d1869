#include "host/platform_linux/qt_top_level_window.h"

#include "host/core/win32_window.h"
#include "host/platform_linux/qt_window_system.h"

#include <QCloseEvent>
#include <QEvent>
#include <QScreen>
#include <QWindow>

namespace qor::host {

QtTopLevelWindow::QtTopLevelWindow(QtWindowSystem& system, Win32Window& owner, QString className)
    : system_(system), owner_(&owner), className_(std::move(className)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

QtTopLevelWindow::~QtTopLevelWindow() = default;

std::intptr_t QtTopLevelWindow::send(WindowMessage message) {
  if (!owner_) return 0;
  message.window = this;
  return owner_->dispatch(message);
}

void QtTopLevelWindow::watchScreen() {
  if (QWindow* window = windowHandle()) connect(window, &QWindow::screenChanged, this, [this] { onScreenChanged(); });
}

void QtTopLevelWindow::onScreenChanged() {
  // Qt keeps the logical geometry across screens; the suggested rectangle is
  // that geometry in the new screen's pixels, then the minimum size follows the new DPI.
  WindowMessage dpi;
  dpi.kind = MessageKind::DpiChanged;
  dpi.suggestedRect = system_.physicalRect(this, frameGeometry().topLeft(), size());
  send(dpi);
  WindowMessage minMax;
  minMax.kind = MessageKind::GetMinMaxInfo;
  send(minMax);
}

bool QtTopLevelWindow::event(QEvent* event) {
  WindowMessage message;
  bool handled = false;
  switch (event->type()) {
    case QEvent::Close:
      // Closing is the window procedure's business: the default one destroys the window.
      event->ignore();
      message.kind = MessageKind::Close;
      handled = true;
      break;
    case QEvent::Resize:
      message.kind = MessageKind::Size;
      break;
    case QEvent::WindowActivate:
      message.kind = MessageKind::Activate;
      break;
    case QEvent::ApplicationFontChange:
      message.kind = MessageKind::FontChange;
      break;
    case QEvent::ThemeChange:
    case QEvent::ApplicationPaletteChange:
      message.kind = MessageKind::ColorizationChanged;
      break;
    default:
      // Not counted as one of ours: the default handling may delete the window (deferred delete).
      return QWidget::event(event);
  }
  if (!handled) handled = QWidget::event(event);
  // While the message is handled the window may be destroyed; it is then deleted later, not here.
  ++eventDepth_;
  send(message);
  --eventDepth_;
  return handled;
}

}  // namespace qor::host
