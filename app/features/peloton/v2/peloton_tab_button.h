#pragma once

#include "lib/ui/motion/animated_value.h"

#include <QAbstractButton>

#include <chrono>

namespace qor {

// A tab of the peloton's sheets: a checkable button whose selected mark (the
// rider sheet's fill, the team view's line) fades in and out over 150 ms on
// the app's ticker, at once while motion is reduced. The label changes with
// the checked state at once; subclasses paint the mark with `selection()`.
class PelotonTabButton : public QAbstractButton {
 public:
  static constexpr std::chrono::milliseconds kFade{150};

  explicit PelotonTabButton(const QString& label, QWidget* parent = nullptr);

  // How much of the selected mark shows: 0 unselected .. 1 selected.
  double selection() const { return selection_.value(); }

 private:
  void follow(bool checked);

  AnimatedValue<double> selection_{this, 0.0};
};

}  // namespace qor
