#include "app/core/widgets/backdrop/tile_mask.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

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

// Marks of every kind (runs across a whole row, runs that end in the box's
// cut last column, rows like the one above, empty rows between marked ones,
// long clear stretches) give exactly the union of the marked tiles, as one
// region of as few rectangles as the rows' runs allow.
TEST(TileMaskTest, ItsRegionIsTheUnionOfTheMarkedTilesWhateverTheirPattern) {
  std::mt19937 random(7);
  for (const QSize size : {QSize(1920, 1080), QSize(1281, 721), QSize(100, 40), QSize(17, 17)}) {
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " round " << round);
      TileMask mask(size);
      QRegion expected;
      const int boxes = int(random() % 60);
      for (int i = 0; i < boxes; ++i) {
        const double x = double(random() % (size.width() + 40)) - 20, y = double(random() % (size.height() + 40)) - 20;
        // Tall boxes make runs of rows alike, wide ones whole-row runs.
        const double w = double(random() % (i % 3 == 0 ? size.width() : 60)), h = double(random() % 200);
        const QRectF box(x, y, w, h);
        mask.add(box, 0);
        const int t = TileMask::kTile;
        const int x0 = std::max(0, int(std::floor(box.left() / t))), y0 = std::max(0, int(std::floor(box.top() / t)));
        const int x1 = int(std::floor(box.right() / t)), y1 = int(std::floor(box.bottom() / t));
        expected += QRect(x0 * t, y0 * t, (x1 - x0 + 1) * t, (y1 - y0 + 1) * t) & QRect(QPoint(0, 0), size);
      }
      const QRegion region = mask.region();
      EXPECT_EQ(region, expected);
      EXPECT_LE(region.rectCount(), expected.rectCount());
    }
  }
}

}  // namespace
}  // namespace qor
