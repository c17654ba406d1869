#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace qor {

// Four riders in a line on a 120 x 36 drawing: in each cycle the front
// rider swings up and out, drifts back while the others move up a place,
// and drops in at the back. `phase` is the number of cycles ridden.
class PacelinePainter {
 public:
  PacelinePainter(double phase, QColor color, QColor lineColor) : phase_(phase), color_(color), line_(lineColor) {}

  // Where the rider of `role` (3: the one pulling off) is at cycle fraction
  // `f`: x in drawing units and its lift 0..1.
  static QPointF placeOf(int role, double f);

  void paint(QPainter& painter, double width, double height) const;
  bool shouldRepaint(const PacelinePainter& before) const {
    return phase_ != before.phase_ || color_ != before.color_ || line_ != before.line_;
  }

 private:
  double phase_;
  QColor color_;
  QColor line_;
};

}  // namespace qor
