#pragma once

#include "app/core/rider/form_service.h"
#include "lib/ui/motion/animation.h"

#include <QList>
#include <QPainter>
#include <QWidget>

namespace qor {

// The weekly form history painted on a band background; `progress` (0..1)
// shows the weeks from left to right. Each call paints afresh.
void paintFitnessCurve(QPainter& p, const QSizeF& size, const QList<FitnessSnapshot>& history, double progress);

// The weekly form curve, 180 px high; it grows in over 800 ms (at once when
// motion is reduced).
class FitnessCurveChart : public QWidget {
  Q_OBJECT
 public:
  explicit FitnessCurveChart(QList<FitnessSnapshot> history, QWidget* parent = nullptr);
  const QList<FitnessSnapshot>& history() const { return history_; }
  double progress() const;
  QSize sizeHint() const override { return {320, 180}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<FitnessSnapshot> history_;
  Animation grow_;
};

}  // namespace qor
