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
  QorMomentRise(QWidget* child, double begin, double end, QWidget* parent = nullptr);

  // The rise's value now (1 outside a moment).
  double value() const;

 private:
  void onClock();

  double begin_;
  double end_;
  QorMomentClockWatch* watch_;
};

}  // namespace qor
