/*
 * Finds a moment's controller by walking up the widget tree and maps clock values onto parts of
 * the moment. A replaced or destroyed controller is announced through controllerChanged().
 */
#include "app/core/feedback/qor_moment_clock.h"

#include "app/core/feedback/qor_moment_controller.h"

#include <QVBoxLayout>

#include <algorithm>

namespace qor {

double qorMomentInterval(double t, double begin, double end, CubicBezier curve) {
  // An empty interval acts as a step and avoids a division by zero: with both ends at 0.5, t 0.4
  // gives 0 and t 0.5 gives 1.
  if (end <= begin) return t >= end ? 1.0 : 0.0;
  return curve(std::clamp((t - begin) / (end - begin), 0.0, 1.0));
}

QorMomentClock::QorMomentClock(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  if (!child) return;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(child);
}

void QorMomentClock::setController(QorMomentController* controller) {
  if (controller_ == controller) return;
  // Otherwise the old controller's destruction would later be announced as a change here.
  disconnect(destroyed_);
  controller_ = controller;
  if (controller) {
    // A controller that goes away leaves the clock without one.
    destroyed_ = connect(controller, &QObject::destroyed, this, [this] { Q_EMIT controllerChanged(); });
  }
  Q_EMIT controllerChanged();
}

QorMomentClock* QorMomentClock::nearest(const QWidget* view) {
  for (const QWidget* w = view; w; w = w->parentWidget()) {
    if (auto* clock = qobject_cast<QorMomentClock*>(const_cast<QWidget*>(w))) return clock;
  }
  return nullptr;
}

QorMomentController* QorMomentClock::of(const QWidget* view) {
  QorMomentClock* clock = nearest(view);
  return clock ? clock->controller() : nullptr;
}

}  // namespace qor
