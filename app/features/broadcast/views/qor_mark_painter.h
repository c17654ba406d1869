#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace qor::broadcast {

// The product mark, centred in its box and scaled to its shorter side: a
// chevron of two strokes that draw out over the first 70 % of the progress,
// then a dot that pops in over the rest.
struct QorMarkPainter {
  QColor color;
  double progress = 1;
  void paint(QPainter& p, const QRectF& box) const;
};

}  // namespace qor::broadcast
