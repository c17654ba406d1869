#include "app/core/widgets/adaptive/window_class.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace qor {

WindowClass windowClassForWidth(double logicalWidth) {
  if (logicalWidth < 600) return WindowClass::compact;
  if (logicalWidth < 1024) return WindowClass::medium;
  return WindowClass::expanded;
}

WindowClassScope::WindowClassScope(QWidget* child, QWidget* parent)
    : QWidget(parent), class_(windowClassForWidth(width())) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setChild(child);
}

WindowClassScope* WindowClassScope::measure(QWidget* child, QWidget* parent) {
  return new WindowClassScope(child, parent);
}

WindowClassScope* WindowClassScope::maybeOf(const QWidget* view) {
  for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* scope = qobject_cast<WindowClassScope*>(w)) return scope;
  return nullptr;
}

void WindowClassScope::setChild(QWidget* child) {
  if (child_ == child) return;
  if (child_) {
    layout()->removeWidget(child_);
    child_->deleteLater();
  }
  child_ = child;
  if (child_) layout()->addWidget(child_);
}

void WindowClassScope::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  remeasure();
}

void WindowClassScope::remeasure() {
  const WindowClass next = windowClassForWidth(width());
  if (next == class_) return;
  class_ = next;
  Q_EMIT windowClassChanged(class_);
}

WindowClass windowClass(const QWidget* view) {
  if (!view) return WindowClass::compact;
  if (const auto* scope = WindowClassScope::maybeOf(view)) return scope->windowClass();
  return windowClassForWidth(view->window()->width());
}

bool isCompact(const QWidget* view) {
  return windowClass(view) == WindowClass::compact;
}
bool isExpanded(const QWidget* view) {
  return windowClass(view) == WindowClass::expanded;
}

}  // namespace qor
