#include "app/core/widgets/backdrop/tile_mask.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstring>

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

void TileMask::clearInside(const QRegion& hidden) {
  for (const QRect& r : hidden) {
    // The first tile that starts inside the rectangle, and the last whose
    // end (the box's edge for the last column or row) lies inside it.
    const int x0 = (std::max(0, r.left()) + kTile - 1) / kTile;
    const int y0 = (std::max(0, r.top()) + kTile - 1) / kTile;
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    const int x1 = right >= size_.width() ? columns_ - 1 : right / kTile - 1;
    const int y1 = bottom >= size_.height() ? rows_ - 1 : bottom / kTile - 1;
    if (x1 < x0) continue;
    for (int y = y0; y <= y1; ++y) std::fill_n(tiles_.begin() + y * columns_ + x0, x1 - x0 + 1, uint8_t(0));
  }
}

namespace {

// The first byte from `from` on, before `end`, that is (`set`) or is not zero.
const uint8_t* nextTile(const uint8_t* from, const uint8_t* end, bool set) {
  // Eight tiles at a time across runs of clear ones: most of a row is clear.
  if (set) {
    while (end - from >= 8) {
      uint64_t word;
      std::memcpy(&word, from, 8);
      if (word) break;
      from += 8;
    }
  }
  while (from < end && bool(*from) != set) ++from;
  return from;
}

}  // namespace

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
    const uint8_t* row = tiles_.data() + size_t(y) * size_t(columns_);
    const int top = y * kTile, bottom = std::min(top + kTile, size_.height());
    // A row marked as the one above has its runs, which the band holds.
    if (y > 0 && top == bandBottom && std::memcmp(row, row - columns_, size_t(columns_)) == 0) {
      bandBottom = bottom;
      continue;
    }
    runs.clear();
    const uint8_t* const end = row + columns_;
    for (const uint8_t* at = nextTile(row, end, true); at < end; at = nextTile(at, end, true)) {
      const uint8_t* const to = nextTile(at, end, false);
      runs.emplace_back(int(at - row) * kTile, std::min(int(to - row) * kTile, size_.width()));
      at = to;
    }
    if (!band.empty() && runs == band && top == bandBottom) {
      bandBottom = bottom;
      continue;
    }
    emit();
    band.swap(runs);
    bandTop = top;
    bandBottom = bottom;
  }
  emit();
  QRegion region;
  region.setRects(rects.data(), int(rects.size()));
  return region;
}

}  // namespace qor
