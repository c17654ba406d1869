#pragma once

#include "app/core/widgets/motion/qor_entrance_host.h"
#include "lib/ui/motion/animation.h"

#include <chrono>

namespace qor {

// Pops its child in with an overshoot when first shown: it waits
// `step` × `index`, then fades in and grows from 0.3 past its full size and
// back over 400 ms (ease-out-back). Decided once; a later index does not
// replay it.
class QorPopIn : public QorEntranceHost {
  Q_OBJECT
 public:
  QorPopIn(int index, std::chrono::milliseconds step, QWidget* child, QWidget* parent = nullptr);

  bool isPlaying() const { return controller_.isRunning(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onFrame();

  int index_;
  std::chrono::milliseconds step_;
  Animation controller_;
  bool started_ = false;
};

}  // namespace qor
