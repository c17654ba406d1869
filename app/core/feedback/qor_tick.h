#pragma once

#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QWidget>

namespace qor {

// A tick that draws itself once when first shown (400 ms, standard easing);
// with motion reduced it is complete at once. A later colour or size only
// redraws it. Made by QorMicro::tick; users pass sizes 16 and 18.
class QorTick : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kDuration{400};
  static constexpr double kStrokeFraction = 0.13;

  QorTick(QColor color, int size, QWidget* parent = nullptr);

  void setColor(QColor color);
  void setTickSize(int size);
  QColor color() const { return color_; }
  // How much of the tick is drawn (1 at rest).
  double progress() const { return controller_.progress(); }
  bool isDrawing() const { return controller_.isRunning(); }
  // Draws the tick again from nothing (a confirmation shown anew).
  void restart() {
    started_ = true;
    controller_.start(kDuration, CubicBezier::standard());
  }
  // Shows the whole tick now (stills of a screen).
  void finish() {
    started_ = true;
    controller_.finish();
  }

  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  int size_;
  Animation controller_;
  bool started_ = false;
};

}  // namespace qor
