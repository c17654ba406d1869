/*
 * Sorts widths into three classes and tells views which one applies to them. A scope widget fills
 * itself with one child, compares its class on each resize and signals a change before the child
 * gets its new size. Views find the nearest scope by walking up their parents, and fall back to
 * the window's width when there is none. A follower object tied to a view listens to that scope
 * and looks it up again when the view is shown or reparented.
 */
#include "app/core/widgets/adaptive/window_class.h"

#include <QEvent>
#include <QResizeEvent>

#include <functional>

namespace qor {

WindowClass windowClassForWidth(double logicalWidth) {
  if (logicalWidth < 600) return WindowClass::compact;
  if (logicalWidth < 1024) return WindowClass::medium;
  return WindowClass::expanded;
}

WindowClassScope::WindowClassScope(QWidget* child, QWidget* parent)
    : QWidget(parent), class_(windowClassForWidth(width())) {
  setChild(child);
}

WindowClassScope* WindowClassScope::measure(QWidget* child, QWidget* parent) {
  return new WindowClassScope(child, parent);
}

WindowClassScope* WindowClassScope::maybeOf(const QWidget* view) {
  // The walk starts at the parent, so a scope asked about itself finds the one around it.
  for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* scope = qobject_cast<WindowClassScope*>(w)) return scope;
  return nullptr;
}

void WindowClassScope::setChild(QWidget* child) {
  if (child_ == child) return;
  if (child_) {
    // Deletion waits for the event loop, so the old child is hidden now to keep it from showing
    // beside the new one.
    child_->hide();
    child_->deleteLater();
  }
  child_ = child;
  if (child_) {
    child_->setParent(this);
    child_->setGeometry(rect());
    // QWidget::setParent() hides the widget, so it has to be shown again.
    child_->show();
  }
  updateGeometry();
}

QWidget* WindowClassScope::takeChild() {
  QWidget* child = child_.data();
  child_ = nullptr;
  // Without a parent the child is hidden and belongs to the caller, who must place or delete it.
  if (child) child->setParent(nullptr);
  updateGeometry();
  return child;
}

QSize WindowClassScope::sizeHint() const {
  return child_ ? child_->sizeHint() : QSize(0, 0);
}

QSize WindowClassScope::minimumSizeHint() const {
  // An explicit minimum size on the child counts as well as its hint; the larger wins for width
  // and height separately.
  return child_ ? child_->minimumSizeHint().expandedTo(child_->minimumSize()) : QSize(0, 0);
}

bool WindowClassScope::hasHeightForWidth() const {
  return child_ && child_->hasHeightForWidth();
}

int WindowClassScope::heightForWidth(int width) const {
  return child_ ? child_->heightForWidth(width) : -1;
}

bool WindowClassScope::event(QEvent* event) {
  // The child asks its parent to lay it out again: pass that on, as a layout would.
  if (event->type() == QEvent::LayoutRequest) updateGeometry();
  return QWidget::event(event);
}

void WindowClassScope::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The class first: the child reads it as it lays itself out for the new width.
  remeasure();
  if (child_) child_->setGeometry(rect());
}

void WindowClassScope::remeasure() {
  const WindowClass next = windowClassForWidth(width());
  if (next == class_) return;
  // Stored before the signal, so a resize caused by a listener compares against the new class.
  // Going from 500 to 599 emits nothing; 599 to 600 emits medium.
  class_ = next;
  Q_EMIT windowClassChanged(class_);
}

namespace {
// Keeps one view connected to the scope it sits in, reconnecting when the view is shown again (it may have moved).
class WindowClassFollower : public QObject {
 public:
  WindowClassFollower(QWidget* view, std::function<void()> changed)
      : QObject(view), view_(view), changed_(std::move(changed)) {
    view->installEventFilter(this);
    reconnect();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) reconnect();
    // The follower only watches; the event still reaches the view.
    return false;
  }

 private:
  void reconnect() {
    WindowClassScope* scope = WindowClassScope::maybeOf(view_);
    // The same scope keeps its one connection, so repeated shows do not make the callback run
    // twice. Moving to another scope does not call it by itself.
    if (scope == scope_) return;
    QObject::disconnect(connection_);
    scope_ = scope;
    if (scope_)
      connection_ = QObject::connect(scope_, &WindowClassScope::windowClassChanged, this, [this] { changed_(); });
  }

  QWidget* view_;
  std::function<void()> changed_;
  QPointer<WindowClassScope> scope_;
  QMetaObject::Connection connection_;
};
}  // namespace

void followWindowClass(QWidget* view, std::function<void()> changed) {
  if (view && changed) new WindowClassFollower(view, std::move(changed));
}

WindowClass windowClass(const QWidget* view) {
  if (!view) return WindowClass::compact;
  if (const auto* scope = WindowClassScope::maybeOf(view)) return scope->windowClass();
  // With no scope, a view 300 wide in a window of 1200 reads as expanded.
  return windowClassForWidth(view->window()->width());
}

bool isCompact(const QWidget* view) {
  return windowClass(view) == WindowClass::compact;
}
bool isExpanded(const QWidget* view) {
  return windowClass(view) == WindowClass::expanded;
}

}  // namespace qor
