/*
 * Checks how a kit body is cut into regions, by sampling points and measuring bounding boxes
 * instead of comparing paths. The first test shows that the regions tile the body, the second pins
 * which index belongs to which place, and the third counts entries in the region cache. That cache
 * is static and shared by the tests in a process, so exact counts need a clearCache first.
 */
#include "app/core/kit/kit_partition_geometry.h"
#include "app/core/kit/kit_layer_painter.h"
#include "app/core/kit/kit_shapes.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Every point well inside the body lies in exactly one region: region 0 or
// one of the shapes' regions (which never overlap each other).
TEST(KitPartitionGeometry, RegionsTileTheBodyForEveryPartitionAngleSideAndBody) {
  for (KitPartition part : allKitPartitions())
    for (int angle : {0, 30, 90, 215})
      for (KitSide side : {KitSide::front, KitSide::back})
        for (bool soft : {false, true}) {
          // The sampled body has to match the one the regions were cut from, or points near the
          // outline would count as gaps.
          const QPainterPath body = soft ? KitLayerPainter::softBody(side) : kitshape::bodyPath(side);
          const auto regions = soft
                                   ? KitPartitionGeometry::regions(part, angle, 1.0, side, body, QStringLiteral("soft"))
                                   : KitPartitionGeometry::regions(part, angle, 1.0, side);
          ASSERT_EQ(regions.size(), sectionCount(part)) << jsonName(part).toStdString();
          // The tolerance grows with the samples by integer division: 1000 samples give 1000 / 40
          // + 2 = 27, so at most 26 misses pass.
          int misses = 0, samples = 0;
          for (double x = 22.5; x < 74; x += 1.7)
            for (double y = 37.3; y < 109; y += 1.9) {
              const QPointF q(x, y);
              if (!body.contains(q)) continue;
              ++samples;
              int hits = 0;
              for (const QPainterPath& r : regions) hits += r.contains(q) ? 1 : 0;
              if (hits != 1) ++misses;
            }
          // Points on a region border may count twice or not at all.
          EXPECT_LT(misses, samples / 40 + 2) << jsonName(part).toStdString() << " angle " << angle << " soft " << soft;
          // At other angles an empty region is accepted, provided the count and the tiling hold.
          if (angle == 0) {
            for (const QPainterPath& r : regions) {
              EXPECT_FALSE(r.boundingRect().isEmpty()) << jsonName(part).toStdString() << " angle " << angle;
            }
          }
        }
}

TEST(KitPartitionGeometry, RegionsFollowTheirNamedPlaces) {
  // Quarters are numbered row by row from the top left, saltire regions clockwise from the top; y
  // grows downwards.
  const auto quarterly = KitPartitionGeometry::regions(KitPartition::quarterly, 0, 1);
  EXPECT_TRUE(quarterly[0].contains(QPointF(30, 40)));
  EXPECT_TRUE(quarterly[1].contains(QPointF(66, 40)));
  EXPECT_TRUE(quarterly[2].contains(QPointF(30, 90)));
  EXPECT_TRUE(quarterly[3].contains(QPointF(66, 90)));
  const auto saltire = KitPartitionGeometry::regions(KitPartition::perSaltire, 0, 1);
  EXPECT_TRUE(saltire[0].contains(QPointF(48, 30)));
  EXPECT_TRUE(saltire[1].contains(QPointF(70, 60)));
  EXPECT_TRUE(saltire[2].contains(QPointF(48, 100)));
  EXPECT_TRUE(saltire[3].contains(QPointF(26, 60)));
  const auto chief = KitPartitionGeometry::regions(KitPartition::chief, 0, 1);
  EXPECT_NEAR(chief[1].boundingRect().bottom(), 36, 1e-6);
  const auto base = KitPartitionGeometry::regions(KitPartition::base, 0, 1);
  EXPECT_NEAR(base[1].boundingRect().top(), 96, 1e-6);
  // The cross's centre, where its bars overlap, belongs to the cross.
  const auto cross = KitPartitionGeometry::regions(KitPartition::cross, 0, 1);
  // QPainterPath fills odd-even by default, so two overlapping bars merely added to one path would
  // leave a hole here.
  EXPECT_TRUE(cross[1].contains(QPointF(48, 60)));
  EXPECT_FALSE(cross[0].contains(QPointF(48, 60)));
  const auto vee = KitPartitionGeometry::regions(KitPartition::perChevron, 0, 1);
  EXPECT_TRUE(vee[1].contains(QPointF(48, 40)));
  EXPECT_TRUE(vee[0].contains(QPointF(48, 80)));
}

TEST(KitPartitionGeometry, AnglesShareEntriesModulo360AndTheCacheIsBounded) {
  KitPartitionGeometry::clearCache();
  // 370 folds to 10 and -10 to 350, which leaves two entries. The % operator alone would keep -10
  // negative and make a third.
  KitPartitionGeometry::regions(KitPartition::perPale, 10, 1);
  KitPartitionGeometry::regions(KitPartition::perPale, 370, 1);
  KitPartitionGeometry::regions(KitPartition::perPale, 350, 1);
  KitPartitionGeometry::regions(KitPartition::perPale, -10, 1);
  EXPECT_EQ(KitPartitionGeometry::cacheSize(), 2);
  KitPartitionGeometry::clearCache();
  for (int a = 0; a < 129; ++a) KitPartitionGeometry::regions(KitPartition::fess, a, 1);
  EXPECT_EQ(KitPartitionGeometry::cacheSize(), 129);
  // The cache is emptied as a whole, not entry by entry: the 130th angle drops the 129 held and is
  // then stored alone.
  KitPartitionGeometry::regions(KitPartition::fess, 200, 1);
  EXPECT_EQ(KitPartitionGeometry::cacheSize(), 1);
}

}  // namespace
}  // namespace qor
