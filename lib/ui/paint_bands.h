#pragma once

#include <QRect>
#include <QRegion>

#include <algorithm>

namespace qor {

// Qt's raster engine hands a fill of 96 device rows (spans) or more to its
// thread pool, whose waking and parking cost more than the few pixels a
// repaint of scattered parts fills. Painted rectangle by rectangle in bands
// of fewer rows, the same pixels stay on the painting thread.
inline int paintBandRows(qreal dpr) {
  return std::max(1, int(64 / std::max<qreal>(dpr, 1)));
}

// The pixels `region` holds (its rectangles do not overlap).
inline qint64 regionArea(const QRegion& region) {
  qint64 area = 0;
  for (const QRect& r : region) area += qint64(r.width()) * r.height();
  return area;
}

// Calls `paint` with every band of `region` (logical pixels at `dpr`).
template <class Paint>
void forEachPaintBand(const QRegion& region, qreal dpr, Paint&& paint) {
  const int rows = paintBandRows(dpr);
  for (const QRect& r : region)
    for (int y = r.top(); y <= r.bottom(); y += rows)
      paint(QRect(r.left(), y, r.width(), std::min(rows, r.bottom() + 1 - y)));
}

}  // namespace qor
