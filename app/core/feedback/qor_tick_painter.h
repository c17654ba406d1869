#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace qor {

// Draws a tick that writes itself: the path (0.18, 0.54) → (0.42, 0.76) →
// (0.84, 0.28) of the shortest side, of which the first `progress` (0..1)
// of its length is stroked with round caps and joins, `strokeFraction` of
// the shortest side wide. Shared by the check ring and the drawn tick.
struct QorTickPainter {
  double progress = 1;
  QColor color;
  double strokeFraction = 0.1;

  // Paints into the box (0, 0, size), centred when it is not square.
  void paint(QPainter& painter, const QSizeF& size) const;

  static QPainterPath path(const QSizeF& size);
  double strokeWidth(const QSizeF& size) const;
};

}  // namespace qor
