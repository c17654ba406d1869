/*
 * Keeps a RadarPainter holding all that is drawn and lets the widget paint through it. The setters
 * edit a copy and pass it to take(), which decides whether the change is worth a repaint.
 */
#include "app/core/widgets/rider_blocks/rider_attribute_radar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/rider_blocks/attribute_labels.h"

#include <QPainter>

namespace qor {

RiderAttributeRadar::RiderAttributeRadar(const RiderAttributes& attributes, int size, QColor color, QWidget* parent)
    : QWidget(parent), baseColor_(color) {
  setFixedSize(size, size);
  painter_.values = attributes.values();
  painter_.labels = riderRadarLabels();
  painter_.color = QorColors::legible(color);
  setAccessibleName(QStringLiteral("Attribute radar"));
}

void RiderAttributeRadar::setAttributes(const RiderAttributes& attributes) {
  RadarPainter next = painter_;
  next.values = attributes.values();
  take(std::move(next));
}

void RiderAttributeRadar::setColor(QColor color) {
  baseColor_ = color;
  RadarPainter next = painter_;
  next.color = QorColors::legible(color);
  take(std::move(next));
}

void RiderAttributeRadar::take(RadarPainter next) {
  // The comparison must come before the move, while painter_ still holds what was last asked for;
  // equal values leave both the counter and the screen alone.
  if (!next.shouldRepaint(painter_)) return;
  painter_ = std::move(next);
  ++repaintRequests_;
  update();
}

void RiderAttributeRadar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  painter_.paint(p, size());
}

}  // namespace qor
