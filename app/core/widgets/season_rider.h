#pragma once

#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// Draws the season rider: the small cyclist at `x`, pedals at `pedalAngle`.
class RiderPainter {
 public:
  RiderPainter(double x, double pedalAngle, QColor color) : x_(x), angle_(pedalAngle), color_(color) {}
  void paint(QPainter& painter, double height) const;
  bool shouldRepaint(const RiderPainter& before) const {
    return x_ != before.x_ || angle_ != before.angle_ || color_ != before.color_;
  }

 private:
  double x_;
  double angle_;
  QColor color_;
};

// The rider above the season's stage bar, at the current stage. When this
// device last saw an earlier stage of the season, it rides from there to
// the current one (900 ms), once; never with motion reduced. The owner
// places it over the bar: full width, 16.5 px high, ending 2 px above it.
class SeasonRider : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kHeight = 16.5;
  static constexpr double kGap = 6;

  SeasonRider(QString seasonId, int currentStage, int stageCount, double width, QWidget* parent = nullptr);

  // The centre of stage `n` (1-based) on a bar of the rider's width.
  double stageCentre(int n) const;
  // The rider's left edge as shown now.
  double riderX() const;
  std::optional<int> rideStart() const { return from_; }
  bool isRiding() const { return ride_.isRunning(); }
  void rideFrom(int stage);

  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString seasonId_;
  int current_;
  int count_;
  double width_;
  bool started_ = false;
  std::optional<int> from_;
  Animation ride_;
};

// The stage this device saw last for `key`, and stores `stage` in its place
// (none at the first sight). Kept with the app's device memories.
std::optional<double> seasonStageBefore(const QString& key, double stage);

}  // namespace qor
