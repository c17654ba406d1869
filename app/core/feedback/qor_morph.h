#pragma once

#include "lib/ui/motion/animated_value.h"
#include "lib/ui/motion/animation.h"

#include <QPointer>
#include <QWidget>

namespace qor {

// Switches between two children by a flag: over 250 ms the outgoing child
// fades and shrinks to 0.92 under the incoming one, which fades and grows in
// (emphasized accelerate out, emphasized decelerate in), while the whole
// view takes the new child's size, both aligned centre-right: a button that
// turns into a narrower pill shrinks toward its right edge. At once with
// motion reduced. Made by QorMicro::morph.
class QorMorph : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kDuration{250};

  QorMorph(bool flag, QWidget* whenFalse, QWidget* whenTrue, QWidget* parent = nullptr);

  void setFlag(bool flag);
  // Both children take the view's whole width, and only the height follows
  // the shown child: a full-width button turns into a row that centres its
  // pill. Off by default.
  void setFillsWidth(bool fill);
  bool flag() const { return flag_; }
  QWidget* shown() const { return flag_ ? whenTrue_ : whenFalse_; }
  bool isSwitching() const { return switch_.isRunning(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void onFrame();
  void place(QWidget* child);
  static void setLook(QWidget* child, double v);

  bool flag_;
  bool fill_ = false;
  QPointer<QWidget> whenFalse_;
  QPointer<QWidget> whenTrue_;
  Animation switch_;
  AnimatedValue<QPointF> size_;
};

}  // namespace qor
