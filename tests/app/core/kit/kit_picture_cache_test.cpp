/*
 * Exercises the singleton picture cache by counting recordings: a hit leaves the count alone, a
 * miss adds one. The cache outlives each test, so the fixture clears it before and after.
 */
#include "app/core/kit/kit_picture_cache.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

KitPictureKey keyNumbered(int i) {
  KitPictureKey k;
  // The number is spread over red and green, so key 255 has (255, 0) and key 256 has (0, 1); keys
  // stay distinct up to 65535.
  k.rendition.zones = {{KitZone::body, KitRgb{i % 256, i / 256, 0, 255}}};
  k.logos = KitSpec::defaultLogos();
  k.monogram = QStringLiteral("QD");
  return k;
}

class KitPictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { cache.clear(); }
  void TearDown() override { cache.clear(); }
  KitPictureCache& cache = KitPictureCache::instance();
};

TEST_F(KitPictureCacheTest, SameKeyRecordsOnceAndSideIsNotCompared) {
  const int before = cache.recordings();
  auto first = cache.pictureFor(keyNumbered(1));
  KitPictureKey back = keyNumbered(1);
  back.side = KitSide::back;
  EXPECT_EQ(cache.pictureFor(back), first);
  EXPECT_EQ(cache.recordings(), before + 1);
}

TEST_F(KitPictureCacheTest, AnAbsentLogoSlotDiffersFromNone) {
  KitPictureKey a = keyNumbered(1);
  KitPictureKey b = a;
  // A removed slot and a slot set to none must not compare equal, or the two kits would share one
  // picture.
  a.logos.remove(KitLogoSlot::sleeve);
  b.logos[KitLogoSlot::sleeve] = KitLogoKind::none;
  EXPECT_FALSE(a == b);
  KitPictureKey c = keyNumbered(1);
  c.fontFamily = QStringLiteral("DejaVu Serif");
  EXPECT_FALSE(c == keyNumbered(1));
}

TEST_F(KitPictureCacheTest, LeastRecentlyUsedPicturesLeaveBeyondTheLimit) {
  for (int i = 0; i < 256; ++i) cache.pictureFor(keyNumbered(i));
  cache.pictureFor(keyNumbered(0));  // used again: survives
  const int recorded = cache.recordings();
  // Key 0 was just refreshed, so key 1 is now the oldest and leaves when key 256 arrives.
  cache.pictureFor(keyNumbered(256));
  EXPECT_EQ(cache.size(), 256);
  cache.pictureFor(keyNumbered(0));
  EXPECT_EQ(cache.recordings(), recorded + 1);  // still cached
  cache.pictureFor(keyNumbered(1));             // the second-oldest was evicted
  EXPECT_EQ(cache.recordings(), recorded + 2);
  cache.clear();
  EXPECT_EQ(cache.size(), 0);
  EXPECT_EQ(cache.recordings(), 0);  // counted from the clear, whatever ran before
  cache.pictureFor(keyNumbered(0));
  EXPECT_EQ(cache.recordings(), 1);
}

}  // namespace
}  // namespace qor
