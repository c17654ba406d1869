#include "app/features/ds_live/views/live_key_focus.h"

#include "app/core/widgets/qor_sheet.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace qor {
namespace {

// Whether the focus sits on an ancestor of `view` that has no keys of its own for it.
bool heldAbove(QWidget* view) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus == view || !focus->isAncestorOf(view)) return false;
  if (!view->isVisible() || QApplication::activeWindow() != view->window()) return false;
  // A sheet or dialog over the page keeps the keys.
  return QorModal::topmost(view->window()) == nullptr;
}

}  // namespace

void keepKeysWhenActivated(QWidget* view) {
  QObject::connect(qApp, &QApplication::focusChanged, view, [view](QWidget*, QWidget*) {
    if (!heldAbove(view)) return;
    // On the next turn: the focus change under way ends first.
    QPointer<QWidget> guard(view);
    QMetaObject::invokeMethod(
        view,
        [guard] {
          if (guard && heldAbove(guard)) guard->setFocus(Qt::ActiveWindowFocusReason);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace qor
