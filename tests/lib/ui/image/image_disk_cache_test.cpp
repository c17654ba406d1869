/*
 * Fills a disk image cache of 250 bytes under a virtual clock and checks that reading a file
 * counts as use, that the cap holds, and that oversized files are neither read nor stored.
 */
#include "lib/ui/image/image_disk_cache.h"
#include "tests/support/harness/test_helpers.h"

#include <QTemporaryDir>

namespace qor {
namespace {

using namespace std::chrono_literals;

class ImageDiskCacheTest : public test::VirtualTimeTest {
 protected:
  static QUrl url(int n) { return QUrl(QStringLiteral("https://x.example/%1.png").arg(n)); }
  QTemporaryDir dir;
};

TEST_F(ImageDiskCacheTest, KeepsTheRecentlyUsedWithinItsCap) {
  ImageDiskCache cache(dir.path(), 250);
  const QByteArray hundred(100, 'x');
  cache.write(url(1), hundred);
  clock.advance(10s);
  cache.write(url(2), hundred);
  clock.advance(10s);
  ASSERT_TRUE(cache.read(url(1), 1000));  // used again: now the newest
  clock.advance(10s);
  // Three files of 100 bytes would make 300. File 2 was last used at 10 s and file 1 at 20 s, so 2
  // is dropped.
  cache.write(url(3), hundred);

  EXPECT_TRUE(cache.read(url(1), 1000));
  EXPECT_FALSE(cache.read(url(2), 1000)) << "the one used longest ago goes";
  EXPECT_TRUE(cache.read(url(3), 1000));
  EXPECT_EQ(cache.totalBytes(), 200);

  EXPECT_FALSE(cache.read(url(3), 99)) << "a cached file over the download cap is not read";
  cache.write(url(4), QByteArray(300, 'y'));
  EXPECT_FALSE(cache.read(url(4), 1000)) << "larger than the whole cache: not stored";
  EXPECT_FALSE(ImageDiskCache(QString(), 250).isEnabled());
}

}  // namespace
}  // namespace qor
