#include "app/core/widgets/overlay/overlay_stack.h"

#include "app/core/widgets/qor_sheet.h"
#include "lib/routing/router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace qor {

namespace {

// Above the moment layer (100) and the shell's own rule (0): whatever lies
// on top of the window answers Back first.
constexpr int kBackPriority = 200;

// Escape is the one key that closes a sheet or dialog.
bool isCloseKey(const QKeyEvent* key) {
  const auto mods = key->modifiers() & ~Qt::KeypadModifier;
  return key->key() == Qt::Key_Escape && mods == Qt::NoModifier;
}

// The other back requests: Alt+Left and the platform's Back key. While a
// layer is open they close nothing and pop nothing under it.
bool isOtherBackKey(const QKeyEvent* key) {
  const auto mods = key->modifiers() & ~Qt::KeypadModifier;
  return key->key() == Qt::Key_Back || (key->key() == Qt::Key_Left && mods == Qt::AltModifier);
}

}  // namespace

OverlayStack::OverlayStack(QWidget* window) : QObject(window), window_(window) {
  setObjectName(QStringLiteral("overlay-stack"));
  window_->installEventFilter(this);
}

OverlayStack* OverlayStack::of(QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  if (!window) return nullptr;
  if (OverlayStack* stack = find(window)) return stack;
  return new OverlayStack(window);
}

OverlayStack* OverlayStack::find(const QWidget* widget) {
  const QWidget* window = widget ? widget->window() : nullptr;
  return window ? window->findChild<OverlayStack*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool OverlayStack::backIn(const QWidget* widget) {
  OverlayStack* stack = find(widget);
  return stack && stack->back();
}

QList<QorModal*> OverlayStack::layers() const {
  QList<QorModal*> out;
  for (const QPointer<QorModal>& layer : layers_)
    if (layer) out << layer.data();
  return out;
}

QorModal* OverlayStack::topmost() const {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
    if (QorModal* layer = it->data(); layer && !layer->isClosing()) return layer;
  return nullptr;
}

bool OverlayStack::back() {
  QorModal* top = topmost();
  if (!top) return false;
  top->dismiss(QorModal::DismissBy::back);
  return true;
}

void OverlayStack::add(QorModal* layer) {
  std::erase_if(layers_, [](const QPointer<QorModal>& l) { return l.isNull(); });
  layers_.emplace_back(layer);
  followRouter();
  if (!filtering_ && qApp) {
    // Keys that reach a widget under the layers (focus strayed there) are seen first.
    qApp->installEventFilter(this);
    filtering_ = true;
  }
  Q_EMIT changed();
}

void OverlayStack::remove(QorModal* layer, bool restoreFocus) {
  const auto it = std::find(layers_.begin(), layers_.end(), layer);
  if (it == layers_.end()) return;
  const QPointer<QWidget> back = layer->previousFocus_;
  // A layer above that would give focus back into the leaving one gives it
  // where the leaving one would have; with none above, focus goes back now.
  bool above = false;
  for (auto next = it + 1; next != layers_.end(); ++next) {
    QorModal* upper = next->data();
    if (!upper) continue;
    above = true;
    if (!upper->previousFocus_ || layer->isAncestorOf(upper->previousFocus_)) upper->previousFocus_ = back;
  }
  layers_.erase(it);
  std::erase_if(layers_, [](const QPointer<QorModal>& l) { return l.isNull(); });
  if (restoreFocus && !above && back && back->isVisible()) back->setFocus(Qt::PopupFocusReason);
  if (layers_.empty() && filtering_ && qApp) {
    qApp->removeEventFilter(this);
    filtering_ = false;
  }
  Q_EMIT changed();
}

void OverlayStack::followRouter() {
  routing::Router* router = routing::Router::of(window_);
  if (router == router_) return;
  if (router_ && backHandler_) router_->backDispatcher().removeHandler(backHandler_);
  router_ = router;
  backHandler_ = 0;
  if (!router) return;
  QPointer<OverlayStack> self(this);
  backHandler_ = router->backDispatcher().addHandler(this, kBackPriority, [self] { return self && self->back(); });
}

bool OverlayStack::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) {
    for (QorModal* layer : layers()) layer->setGeometry(window_->rect());
    return false;
  }
  // A key that reaches the window itself found no focus at all (the control
  // that had it went with a rebuild, or a dialog closed without handing it
  // back): the topmost layer takes it as it would from inside.
  const bool press = event->type() == QEvent::KeyPress;
  const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  if (!press && !mouse) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  if (!target || target->window() != window_) return false;
  QorModal* top = topmost();
  if (!top) return false;
  // With a layer open, the mouse's Back button, Alt+Left and the Back key do
  // nothing, wherever the focus is: Escape is the key that closes a layer,
  // and the page under it must not go back either.
  if (mouse) return static_cast<QMouseEvent*>(event)->button() == Qt::BackButton;
  auto* key = static_cast<QKeyEvent*>(event);
  if (isOtherBackKey(key)) return true;
  if (top == target || top->isAncestorOf(target)) return false;
  if (!isCloseKey(key)) return false;
  // Only the topmost layer reacts; holding the key down does no more.
  if (!key->isAutoRepeat()) back();
  return true;
}

}  // namespace qor
