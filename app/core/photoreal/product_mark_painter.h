#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace qor {

// The product's mark, designed on a 512-unit square that is centred in the
// box and scaled to its shorter side: two legs from an apex that draw out
// over the first 70 % of the progress, then a dot that pops in (ease-out-
// back) over the rest. Leader jerseys print it finished on the chest.
struct QorMarkPainter {
  QColor color;
  double progress = 1;

  void paint(QPainter& p, const QRectF& box) const;
  // Repaint when the colour or the progress differs.
  bool operator==(const QorMarkPainter&) const = default;
};

}  // namespace qor
