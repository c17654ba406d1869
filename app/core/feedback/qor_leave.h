#pragma once

#include "lib/base/clock.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/leave_motion.h"

#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;

namespace qor {

// A list row that folds away when it leaves: once `leaving` is set it waits
// for the end of the frame, then fades and collapses toward its top edge
// over 250 ms (at once with motion reduced) and calls `onGone` exactly once;
// the owner then removes it. While leaving it takes no pointer input.
// Nothing brings a gone row back.
class QorLeave : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kDuration = kLeaveDuration;

  QorLeave(QWidget* child, bool leaving, std::function<void()> onGone, QWidget* parent = nullptr);

  void setLeaving(bool leaving);
  bool isLeaving() const { return leaving_; }
  bool isGone() const { return gone_; }
  // 1 while shown, 0 once folded away.
  double value() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int childHeight(int width) const;
  void startLeaving();
  void onFrame();

  QWidget* child_;
  bool leaving_ = false;
  bool gone_ = false;
  std::function<void()> onGone_;
  QGraphicsOpacityEffect* fade_ = nullptr;
  Animation controller_;
  TimerHandle frameEnd_;
};

}  // namespace qor
