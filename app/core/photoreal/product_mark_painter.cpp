/*
 * Draws the mark at the current progress by mapping a 512-unit square into the box, so the
 * coordinates below are in design units. The painter's state is saved and restored around the
 * drawing.
 */
#include "app/core/photoreal/product_mark_painter.h"

#include "lib/ui/motion/cubic_bezier.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace qor {

void QorMarkPainter::paint(QPainter& p, const QRectF& box) const {
  const double side = std::min(box.width(), box.height());
  // Nothing to see below a pixel (and no scale of zero).
  if (!(side >= 1)) return;
  const double s = side / 512.0;
  const double t = std::clamp(progress, 0.0, 1.0);
  const double legs = std::clamp(t / 0.7, 0.0, 1.0);
  // Starts when the legs are complete: progress 0.85 gives 0.5 here.
  const double dot = std::clamp((t - 0.7) / 0.3, 0.0, 1.0);
  if (legs <= 0) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Centres the square: a 200 x 100 box shifts it 50 to the right.
  p.translate(box.left() + (box.width() - 512 * s) / 2, box.top() + (box.height() - 512 * s) / 2);
  p.scale(s, s);
  QPen pen(color, 32);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  const QPointF apex(256, 180);
  p.drawLine(apex, apex + (QPointF(156, 340) - apex) * legs);
  p.drawLine(apex, apex + (QPointF(356, 340) - apex) * legs);
  if (dot > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The easing overshoots 1, so the dot briefly grows past 20 units before it settles.
    const double r = 20 * CubicBezier::easeOutBack()(dot);
    p.drawEllipse(QPointF(256, 300), r, r);
  }
  p.restore();
}

}  // namespace qor
