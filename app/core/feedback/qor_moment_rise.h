#pragma once

#include "app/core/widgets/motion/qor_entrance_host.h"

namespace qor {

class QorMomentClockWatch;

// Fades and lifts its child in over the interval `begin`–`end` (fractions of
// the moment's clock, emphasized decelerate): at value v the child is drawn
// at opacity v, 8 × (1 − v) px lower. Outside a moment the child is shown
// unchanged.
class QorMomentRise : public QorEntranceHost {
  Q_OBJECT
 public:
  // How far below its place the child starts.
  static constexpr double kLift = 8;

  QorMomentRise(QWidget* child, double begin, double end, QWidget* parent = nullptr);

  // The rise's value at clock value t, for a view that draws its own rise
  // (a row of a painted list): drawn at that opacity, kLift × (1 − value)
  // below its place.
  static double valueAt(double t, double begin, double end);

  // The rise's value now (1 outside a moment).
  double value() const;

 private:
  void onClock();

  double begin_;
  double end_;
  QorMomentClockWatch* watch_ = nullptr;
};

}  // namespace qor
