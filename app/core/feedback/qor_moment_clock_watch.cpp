/*
 * Maintains two chained connections for a view: to the nearest clock widget, and to the ticks of
 * that clock's controller. refresh() renews the first and then calls rebind(), which renews the
 * second and notifies only if the controller differs.
 */
#include "app/core/feedback/qor_moment_clock_watch.h"

#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_controller.h"

#include <QEvent>
#include <QWidget>

namespace qor {

QorMomentClockWatch::QorMomentClockWatch(QWidget* view, std::function<void()> onChange)
    : QObject(view), view_(view), onChange_(std::move(onChange)) {
  view->installEventFilter(this);
  // If a controller is found, onChange runs before this constructor returns, so the callback must
  // not yet use the owner's pointer to the watch.
  refresh();
}

std::optional<double> QorMomentClockWatch::value() const {
  if (!controller_) return std::nullopt;
  return controller_->value();
}

bool QorMomentClockWatch::eventFilter(QObject* watched, QEvent* event) {
  // Moving an ancestor sends the view no ParentChange; the next Show or a direct refresh() picks
  // that up.
  if (watched == view_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) refresh();
  return false;
}

void QorMomentClockWatch::refresh() {
  QorMomentClock* clock = QorMomentClock::nearest(view_);
  if (clock != clock_) {
    disconnect(clockConnection_);
    clock_ = clock;
    if (clock) clockConnection_ = connect(clock, &QorMomentClock::controllerChanged, this, [this] { rebind(); });
  }
  rebind();
}

void QorMomentClockWatch::rebind() {
  QorMomentController* controller = clock_ ? clock_->controller() : nullptr;
  if (controller == controller_) return;
  disconnect(tickConnection_);
  controller_ = controller;
  if (controller) tickConnection_ = connect(controller, &QorMomentController::ticked, this, [this] { notify(); });
  notify();
}

void QorMomentClockWatch::notify() {
  if (onChange_) {
    onChange_();
  } else {
    view_->update();
  }
}

}  // namespace qor
