#pragma once

#include "lib/ui/motion/animated_value.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <vector>

namespace qor {

// The row of dots that tells how far through onboarding the rider is: one
// dot a step, the current one wide and in the yellow-jersey colour. Changes
// of the current step slide over 250 ms, or jump while motion is reduced.
// Read by screen readers as "Step <n> of <total>".
class OnboardingStepIndicator : public QWidget {
  Q_OBJECT
 public:
  // Every rider passes six steps: four on the onboarding screen, then the
  // Intervals link and the Discord link.
  static constexpr int kTotalSteps = 6;

  OnboardingStepIndicator(int total, int current, QWidget* parent = nullptr);

  int total() const { return total_; }
  int current() const { return current_; }
  void setCurrent(int current);
  // The same without the slide.
  void jumpTo(int current);
  // The dot's width as drawn now (tests).
  double dotWidth(int index) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int total_;
  int current_;
  std::vector<std::unique_ptr<AnimatedValue<double>>> lit_;  // 0 off .. 1 current, per dot
};

}  // namespace qor
