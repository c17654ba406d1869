/*
 * Builds the tick as a path of two straight legs and strokes the part that the progress has
 * reached. path() gives the whole shape for a box, and paint() cuts it by length, so the pen moves
 * at an even rate across both legs.
 */
#include "app/core/feedback/qor_tick_painter.h"

#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

double sideOf(const QSizeF& size) {
  return std::min(size.width(), size.height());
}

}  // namespace

QPainterPath QorTickPainter::path(const QSizeF& size) {
  const double s = sideOf(size);
  // Centres the square in the box: for 40 x 20 the side is 20 and the origin (10, 0), so the tick
  // starts at (13.6, 10.8).
  const QPointF origin((size.width() - s) / 2, (size.height() - s) / 2);
  QPainterPath path(origin + QPointF(0.18 * s, 0.54 * s));
  path.lineTo(origin + QPointF(0.42 * s, 0.76 * s));
  path.lineTo(origin + QPointF(0.84 * s, 0.28 * s));
  return path;
}

double QorTickPainter::strokeWidth(const QSizeF& size) const {
  return strokeFraction * sideOf(size);
}

void QorTickPainter::paint(QPainter& painter, const QSizeF& size) const {
  const double k = std::clamp(progress, 0.0, 1.0);
  // An empty box must stop here, as its legs have no length and the divisions below would be by
  // zero.
  if (k <= 0 || sideOf(size) <= 0) return;
  const QPainterPath full = path(size);
  QPainterPath drawn = full;
  if (k < 1) {
    // The first k of the length: the whole first leg, then part of the second.
    const QPointF a = full.elementAt(0), b = full.elementAt(1), c = full.elementAt(2);
    const double first = QLineF(a, b).length(), second = QLineF(b, c).length();
    // In a 100 px square the legs are about 32.6 and 63.8 long. At k = 0.5 the length is 48.2: the
    // whole first leg and 15.6 / 63.8, about 24 %, of the second.
    const double length = k * (first + second);
    drawn = QPainterPath(a);
    if (length <= first) {
      drawn.lineTo(a + (b - a) * (length / first));
    } else {
      drawn.lineTo(b);
      drawn.lineTo(b + (c - b) * ((length - first) / second));
    }
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(color, strokeWidth(size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(drawn);
  painter.restore();
}

}  // namespace qor
