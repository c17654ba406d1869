#pragma once

#include "app/core/widgets/motion/qor_entrance_host.h"
#include "lib/ui/motion/animation.h"

namespace qor {

// Draws the eye to its child: `count` pulses (1 to 3) of 400 ms each, the
// child growing to `peakScale` and back, when it first shows active and
// whenever it turns active again. Still with motion reduced.
class QorPulse : public QorEntranceHost {
  Q_OBJECT
 public:
  QorPulse(QWidget* child, bool active, int count = 1, double peakScale = 1.04, QWidget* parent = nullptr);

  void setActive(bool active);
  bool isPulsing() const { return controller_.isRunning(); }
  int count() const { return count_; }
  std::chrono::milliseconds duration() const;
  // The child's scale at value v (0..1) of the whole run.
  static double scaleAt(double v, int count, double peakScale);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void start();

  bool active_;
  int count_;
  double peakScale_;
  bool started_ = false;
  bool mounted_ = false;
  Animation controller_;
};

}  // namespace qor
