#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QWidget>

#include "lib/ui/motion/animation.h"

class QPainter;

namespace qor {

// The small canvas pieces of the live views: the W′ energy bar, the W/kg
// sparkline and the "speaking" bars of a radio member. Each is a paint
// function over a canvas of a given size (the ladder and cards call them
// directly); the bar and the sparkline widgets are the live components. Colours come from the active
// palette at paint time.

// Ten cells on surfaceLight, the first `fraction` (0..1) of the width filled
// with `color` in a left-to-right gradient from 75 % to full strength.
void paintEnergyBar(QPainter& p, QSizeF size, double fraction, const QColor& color);
// The trend of `values` over a scale topped at max(6, largest) + 0.3, with a
// dashed reference at 5.5 and a dot on the latest value; nothing for fewer
// than two values.
void paintSparkline(QPainter& p, QSizeF size, const QList<double>& values, const QColor& color);
// The green disc with three bars; `still` stands them at half, three
// quarters and half of the radius, otherwise they swing with `phase` (0..1).
void paintSpeakingBars(QPainter& p, QSizeF size, double phase, bool still);

// The speaking mark of a radio member: a square of the given size + 6 px
// whose bars swing on a repeating 600 ms beat while decorative motion may
// run, and stand still otherwise.
class LiveSpeakingBars : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kBeat{600};

  explicit LiveSpeakingBars(int size, QWidget* parent = nullptr);
  // Starts the beat when motion may run and it is not running, stops it
  // otherwise. Runs on show and whenever the widget's surroundings change.
  void syncMotion();
  bool isBeating() const { return beat_.isRunning(); }
  bool isStill() const { return !beating_; }
  double phase() const { return beating_ ? beat_.linearProgress() : 0.0; }
  QSize sizeHint() const override { return {side_, side_}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void changeEvent(QEvent* e) override;

 private:
  void onBeat();

  int side_;
  bool beating_ = false;
  Animation beat_;
};

}  // namespace qor
