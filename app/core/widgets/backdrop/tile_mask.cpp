#include "app/core/widgets/backdrop/tile_mask.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace qor {

TileMask::TileMask(QSize size)
    : size_(size),
      columns_((size.width() + kTile - 1) / kTile),
      rows_((size.height() + kTile - 1) / kTile),
      tiles_(size_t(std::max(0, columns_ * rows_)), 0) {}

void TileMask::add(const QRectF& box, double by) {
  const QRectF r = box.adjusted(-by, -by, by, by);
  const int x0 = std::max(0, int(std::floor(r.left() / kTile)));
  const int y0 = std::max(0, int(std::floor(r.top() / kTile)));
  const int x1 = std::min(columns_ - 1, int(std::floor(r.right() / kTile)));
  const int y1 = std::min(rows_ - 1, int(std::floor(r.bottom() / kTile)));
  for (int y = y0; y <= y1; ++y) std::fill_n(tiles_.begin() + y * columns_ + x0, std::max(0, x1 - x0 + 1), uint8_t(1));
}

QRegion TileMask::region() const {
  // One band a run of tile rows with the same runs of tiles, the runs merged:
  // the sorted, coalesced form that setRects takes and QRegion keeps.
  std::vector<QRect> rects;
  std::vector<std::pair<int, int>> band, runs;
  int bandTop = 0, bandBottom = 0;
  auto emit = [&] {
    for (const auto& [left, right] : band) rects.emplace_back(left, bandTop, right - left, bandBottom - bandTop);
  };
  for (int y = 0; y < rows_; ++y) {
    runs.clear();
    for (int x = 0; x < columns_;) {
      if (!tiles_[size_t(y * columns_ + x)]) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < columns_ && tiles_[size_t(y * columns_ + x)]) ++x;
      runs.emplace_back(from * kTile, std::min(x * kTile, size_.width()));
    }
    const int top = y * kTile, bottom = std::min(top + kTile, size_.height());
    if (!band.empty() && runs == band && top == bandBottom) {
      bandBottom = bottom;
      continue;
    }
    emit();
    band = runs;
    bandTop = top;
    bandBottom = bottom;
  }
  emit();
  QRegion region;
  region.setRects(rects.data(), int(rects.size()));
  return region;
}

}  // namespace qor
