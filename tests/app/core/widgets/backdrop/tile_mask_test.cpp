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

// Clearing what a hidden region holds changes nothing the caller keeps (the
// region less the hidden part), keeps every tile that shows even a pixel,
// and does leave out the tiles the hidden part holds whole: covers of every
// shape, at tile edges or not, reaching the box's cut last column and row.
TEST(TileMaskTest, ClearingWhatIsHiddenKeepsWhatShows) {
  std::mt19937 random(11);
  for (const QSize size : {QSize(1920, 1080), QSize(1281, 721), QSize(100, 40)}) {
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " round " << round);
      TileMask mask(size);
      for (int i = 0; i < 40; ++i)
        mask.add(QRectF(double(random() % size.width()), double(random() % size.height()), double(random() % 300),
                        double(random() % 200)),
                 0);
      const QRegion whole = mask.region();
      QRegion hidden;
      for (int i = 0; i < 3; ++i) {
        const int x = int(random() % (size.width() + 20)) - 10, y = int(random() % (size.height() + 20)) - 10;
        hidden += QRect(x, y, int(random() % size.width()), int(random() % size.height()));
      }
      mask.clearInside(hidden);
      const QRegion cleared = mask.region();
      EXPECT_EQ(cleared - hidden, whole - hidden);
      EXPECT_TRUE((cleared - whole).isEmpty()) << "nothing is added";
      // A tile inside one of the hidden rectangles is gone.
      for (const QRect& r : hidden) {
        const QRect inner = QRect(QPoint(0, 0), size) & r;
        const int t = TileMask::kTile;
        for (int ty = (inner.top() + t - 1) / t; (ty + 1) * t <= inner.top() + inner.height(); ++ty)
          for (int tx = (inner.left() + t - 1) / t; (tx + 1) * t <= inner.left() + inner.width(); ++tx)
            EXPECT_FALSE(cleared.intersects(QRect(tx * t, ty * t, t, t))) << "tile " << tx << "," << ty;
      }
    }
  }
  // A hidden part reaching past the box takes its cut last tiles too.
  TileMask edge(QSize(100, 40));
  edge.add(QRectF(0, 0, 100, 40), 0);
  edge.clearInside(QRegion(QRect(80, 16, 40, 40)));
  EXPECT_EQ(edge.region(), QRegion(QRect(0, 0, 100, 40)) - QRegion(QRect(80, 16, 20, 24)));
}

}  // namespace
}  // namespace qor
