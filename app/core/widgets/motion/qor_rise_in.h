#pragma once

#include "app/core/widgets/motion/qor_entrance_host.h"
#include "lib/ui/motion/animation.h"

namespace qor {

// The value of a list item's rise at linear progress `linear` of an
// animation that waits 30 ms × index and then takes 250 ms: emphasized
// decelerate over the part after the wait, 0 before it.
double qorRiseValue(int index, double linear);
// The total time of that animation.
std::chrono::milliseconds qorRiseDuration(int index);

// Lets a list item rise 8 px and fade in, 30 ms after the one before it,
// once when first shown. Items from the ninth on (index ≥ 8) show at once.
class QorRiseIn : public QorEntranceHost {
  Q_OBJECT
 public:
  QorRiseIn(int index, QWidget* child, QWidget* parent = nullptr);

  bool isPlaying() const { return animation_.isRunning(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int index_;
  Animation animation_;
  bool started_ = false;
};

}  // namespace qor
