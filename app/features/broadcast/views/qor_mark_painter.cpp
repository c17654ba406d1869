#include "app/features/broadcast/views/qor_mark_painter.h"

#include "app/features/broadcast/views/broadcast_motion.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor::broadcast {

void QorMarkPainter::paint(QPainter& p, const QRectF& box) const {
  const double side = std::min(box.width(), box.height());
  if (side <= 0) return;
  const QPointF c = box.center();
  const double u = side / 100.0;
  const double draw = std::clamp(progress / 0.7, 0.0, 1.0);
  const double pop = std::clamp((progress - 0.7) / 0.3, 0.0, 1.0);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(color, 9 * u);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  // Two strokes meeting at the chevron's point, each drawing out from the left.
  const QPointF a(c.x() - 30 * u, c.y() - 28 * u);
  const QPointF tip(c.x() + 8 * u, c.y());
  const QPointF b(c.x() - 30 * u, c.y() + 28 * u);
  const double first = std::clamp(draw * 2, 0.0, 1.0);
  const double second = std::clamp(draw * 2 - 1, 0.0, 1.0);
  if (first > 0) p.drawLine(a, a + (tip - a) * first);
  if (second > 0) p.drawLine(tip, tip + (b - tip) * second);
  if (pop > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const double r = 7 * u * CubicBezier::easeOutBack()(pop);
    p.drawEllipse(QPointF(c.x() + 30 * u, c.y()), r, r);
  }
  p.restore();
}

}  // namespace qor::broadcast
