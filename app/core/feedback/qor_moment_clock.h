#pragma once

#include "app/core/feedback/qor_moment_controller.h"
#include "lib/ui/motion/cubic_bezier.h"

#include <QPointer>
#include <QWidget>

namespace qor {

// The value t of a moment's clock through the interval a–b: (t − a) / (b − a)
// clamped to 0..1, then eased by `curve`.
double qorMomentInterval(double t, double begin, double end, CubicBezier curve = CubicBezier::linear());

// Hands a moment's clock down the widget tree: every view inside it can time
// its own entrance against the clock without knowing which moment it is in
// (QorMomentRise, QorCheckRing, ...). With no controller it hands down none,
// and the views inside show their final, still state; the same view thus
// works inside and outside a moment.
//
// Use it as a wrapper around one child (it then lays the child out filling
// it), or derive a moment's own view from it.
class QorMomentClock : public QWidget {
  Q_OBJECT
 public:
  explicit QorMomentClock(QWidget* child = nullptr, QWidget* parent = nullptr);

  // The controller handed down (not owned); nullptr hands down none.
  void setController(QorMomentController* controller);
  QorMomentController* controller() const { return controller_; }
  QWidget* child() const { return child_; }

  // The controller of the nearest QorMomentClock at or above `view`, or none.
  // Views that depend on it follow it with a QorMomentClockWatch.
  static QorMomentController* of(const QWidget* view);
  // The nearest clock widget at or above `view`, or none.
  static QorMomentClock* nearest(const QWidget* view);

 Q_SIGNALS:
  // The controller object changed (not on its ticks).
  void controllerChanged();

 private:
  QPointer<QWidget> child_;
  QPointer<QorMomentController> controller_;
  QMetaObject::Connection destroyed_;
};

}  // namespace qor
