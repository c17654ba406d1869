/*
 * Draws a tinted disc and an arc over it in the same centred circle, both driven by the clamped
 * progress.
 */
#include "app/core/feedback/ring_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

double RingPainter::diameter(const QSizeF& size) {
  // A 48 x 40 box gives 37. A shortest side of 3 or less gives 0, and paint() then draws nothing.
  return std::max(0.0, std::min(size.width(), size.height()) - 3);
}

void RingPainter::paint(QPainter& painter, const QSizeF& size) const {
  const double r = std::clamp(progress, 0.0, 1.0);
  const double d = diameter(size);
  if (d <= 0 || r <= 0) return;
  const QRectF circle((size.width() - d) / 2, (size.height() - d) / 2, d, d);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor disc = color;
  // The tint grows with the arc: an opaque colour at r = 0.5 gives an alpha of 0.06.
  disc.setAlphaF(float(color.alphaF() * 0.12 * r));
  painter.setPen(Qt::NoPen);
  painter.setBrush(disc);
  painter.drawEllipse(circle);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(color, kStroke, Qt::SolidLine, Qt::RoundCap));
  // Qt counts angles counter-clockwise from three o'clock in 1/16 degrees:
  // start at the top and sweep clockwise (negative).
  painter.drawArc(circle, 90 * 16, -int(std::lround(r * 360 * 16)));
  painter.restore();
}

}  // namespace qor
