#pragma once

#include "app/core/rider/rider_rules.h"

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QPainter;

namespace qor {

// "Developing", "Rising", "Peak", "Experienced", "Veteran".
QString careerPhaseLabel(CareerPhase phase);
// "High upside", "Still improving", "At their peak", "Holding form", "Past peak".
QString careerPhaseReading(CareerPhase phase);

// A 6 px track in the palette's light surface colour, filled from the left
// to `value` (clamped to 0..1) of its width with the colour at 80 %.
class HeadroomBar : public QWidget {
  Q_OBJECT
 public:
  HeadroomBar(double value, QColor color, QWidget* parent = nullptr);
  double value() const { return value_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double value_;
  QColor color_;
};

// Form over age, 18 to 40 across the width: the curve of ageCurveValue
// (0.3 on the baseline, 1.0 on the top line) filled at 12 %, "peak" under
// 28 unless the rider is within three years of it, and the rider's mark with
// their age under it.
struct AgeCurvePainter {
  int age = 0;
  QColor color;

  void paint(QPainter& painter, QSizeF size) const;
  bool shouldRepaint(const AgeCurvePainter& previous) const {
    return age != previous.age || color != previous.color;
  }
  // Where an age lies across the width (clamped to 18..40).
  static double xOf(double age, double width);
  // Where a curve value lies between the top line (6) and the baseline.
  static double yOf(double value, double baseline);
  // Whether the "peak" caption is drawn for an age.
  static bool showsPeakCaption(int age);
};

// The painted curve, full width and 58 px tall ("age-curve").
class RiderAgeCurve : public QWidget {
  Q_OBJECT
 public:
  RiderAgeCurve(int age, QColor color, QWidget* parent = nullptr);
  const AgeCurvePainter& painter() const { return painter_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AgeCurvePainter painter_;
};

// Where a rider of `age` stands in a career ("rider-age-block"): "Age <n>"
// ("age-value"), the phase chip ("age-phase") and its reading
// ("age-reading"); "POTENTIAL" and the headroom bar ("age-headroom"); the
// age curve.
class RiderAgeBlock : public QWidget {
  Q_OBJECT
 public:
  explicit RiderAgeBlock(int age, QWidget* parent = nullptr);
};

}  // namespace qor
