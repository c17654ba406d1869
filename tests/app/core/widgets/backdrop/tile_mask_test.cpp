#include "app/core/widgets/backdrop/tile_mask.h"

#include <QRectF>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(TileMaskTest, BoxesBecomeTheTilesTheyTouchClippedToTheBox) {
  TileMask mask(QSize(100, 40));
  EXPECT_TRUE(mask.region().isEmpty());
  mask.add(QRectF(20, 20, 0, 0), 6.5);  // 13.5 .. 26.5 across and down: tiles 0 and 1 both ways
  EXPECT_EQ(mask.region(), QRegion(QRect(0, 0, 32, 32)));
  mask.add(QRectF(90, 30, 40, 40), 0);  // past the box's corner: its last tiles, cut at its edges
  const QRegion expected = QRegion(QRect(0, 0, 32, 32)) + QRegion(QRect(80, 16, 20, 24));
  EXPECT_EQ(mask.region(), expected);
  mask.add(QRectF(-50, -50, 10, 10), 0);  // wholly outside: nothing more
  EXPECT_EQ(mask.region(), expected);
}

}  // namespace
}  // namespace qor
