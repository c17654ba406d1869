#pragma once

#include <QRegion>
#include <QSize>

#include <cstdint>
#include <vector>

class QRectF;

namespace qor {

// Marks the tiles of a box that boxes touch and gives them back as a region
// of a few hundred banded rectangles: cheap to build, to subtract from and
// to clip with, where the boxes themselves would make a region of
// thousands.
class TileMask {
 public:
  static constexpr int kTile = 16;

  explicit TileMask(QSize size);

  // Marks the tiles that `box`, grown by `by`, touches.
  void add(const QRectF& box, double by);
  // Clears the tiles that lie wholly inside one of `hidden`'s rectangles:
  // what a caller takes away from the region anyway, left out before the
  // region is built, which costs less than building and subtracting it.
  void clearInside(const QRegion& hidden);
  QRegion region() const;

 private:
  QSize size_;
  int columns_, rows_;
  std::vector<uint8_t> tiles_;
};

}  // namespace qor
