#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

namespace qor {

// The ring of the check ring at progress r (0..1): a circle centred in the
// box, its line 1.5 px inside the edge (diameter = shortest side − 3), the
// disc tinted with the colour at 12 % of r, and an arc 2.5 px wide with
// round caps from the top clockwise through r of the full turn.
struct RingPainter {
  double progress = 1;
  QColor color;

  void paint(QPainter& painter, const QSizeF& size) const;

  static double diameter(const QSizeF& size);
  static constexpr double kStroke = 2.5;
};

}  // namespace qor
