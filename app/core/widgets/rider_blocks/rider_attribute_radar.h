#pragma once

#include "app/core/rider/rider_attributes.h"
#include "app/core/widgets/rider_blocks/radar_painter.h"

#include <QColor>
#include <QWidget>

namespace qor {

// The nine ratings of a rider (or a team's averages) on a radar: a square of
// `size` logical pixels painted by RadarPainter with the nine radar labels
// and `color` made legible on the active palette. It repaints only when its
// ratings or its colour change.
class RiderAttributeRadar : public QWidget {
  Q_OBJECT
 public:
  RiderAttributeRadar(const RiderAttributes& attributes, int size, QColor color, QWidget* parent = nullptr);

  void setAttributes(const RiderAttributes& attributes);
  void setColor(QColor color);
  const RadarPainter& painter() const { return painter_; }
  // How many times a change asked for a repaint (tests: a same value asks none).
  int repaintRequests() const { return repaintRequests_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void take(RadarPainter next);

  RadarPainter painter_;
  QColor baseColor_;
  int repaintRequests_ = 0;
};

}  // namespace qor
