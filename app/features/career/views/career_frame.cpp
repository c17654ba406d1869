/*
 * Paints a rounded, bordered box behind whatever content is laid out in it.
 */
#include "app/features/career/views/career_frame.h"

#include "app/core/theme/qor_colors.h"

#include <QPainter>

namespace qor {

CareerFrame::CareerFrame(int radius, QWidget* parent) : QWidget(parent), radius_(radius) {}

void CareerFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  // The half-pixel inset keeps the 1 px border wholly inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

}  // namespace qor
