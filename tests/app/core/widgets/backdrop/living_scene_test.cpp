#include "app/core/widgets/backdrop/living_scene.h"
#include "app/core/widgets/backdrop/living_painter.h"
#include "lib/ui/paint_bands.h"
#include "tests/support/harness/pool_threads.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace qor {
namespace {

constexpr double kFrame = 0.048;  // the frame ticker's frames thinned to one per 33 ms

// The largest difference of any channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      worst = std::max({worst, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                        std::abs(qBlue(p[x]) - qBlue(q[x]))});
    }
  }
  return worst;
}

// The scene as painted whole: the still layers of the scenery step, then what moves.
QImage whole(const LivingPainter& look, QSize size, double t) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  look.paintScenery(p, QSizeF(size), LivingScene::sceneryTimeFor(t));
  look.paintMotion(p, QSizeF(size), t);
  return image;
}

// A frame repaints what moved in tall rectangles where a window's paint
// region merges its parts (a road's edge from the horizon down): each went
// to the raster engine's thread pool and woke its threads every frame.
TEST(LivingSceneTest, AFrameRepaintsOnThePaintingThread) {
  const QSize size(900, 1200);
  const QRect box(QPoint(0, 0), size);
  const LivingPainter look{QColor(0x3D8BFF), QColor(0x0D1117), true, QorBackdropSeason::winter};
  LivingScene scene;
  QImage screen(size, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&screen);
    scene.paint(p, look, size, 1.0, 40.0, QRegion(box));
  }
  // The window asks for all but a page's card, and clips to what it asks.
  const QRegion asked = QRegion(box) - QRegion(200, 300, 500, 600);
  if (!test::PoolThreads::listed()) GTEST_SKIP() << "the system does not list a process's threads";
  const test::PoolThreads pool;
  {
    QPainter p(&screen);
    p.setClipRegion(asked);
    scene.paint(p, look, size, 1.0, 40.0 + kFrame, asked);
  }
  EXPECT_FALSE(pool.started());
  QImage expected = whole(look, size, 40.0 + kFrame);
  {
    QPainter p(&expected);
    p.drawImage(QRect(200, 300, 500, 600), screen, QRect(200, 300, 500, 600));
  }
  EXPECT_LE(largestDifference(screen, expected), 1) << "and the frame is the scene";
}

// Frame after frame only the changed region is painted; the picture on screen stays the
// picture the whole scene paints at that time, and the region is a small part of the box.
TEST(LivingSceneTest, FramesRepaintOnlyWhatMovedAndShowTheWholeScene) {
  const QSize size(640, 400);
  const QRect box(QPoint(0, 0), size);
  for (QorBackdropSeason season :
       {QorBackdropSeason::winter, QorBackdropSeason::summer, QorBackdropSeason::autumn, QorBackdropSeason::spring}) {
    for (bool dark : {true, false}) {
      SCOPED_TRACE(testing::Message() << "season " << int(season) << (dark ? " dark" : " light"));
      const LivingPainter look{QColor(0x3D8BFF), dark ? QColor(0x0D1117) : QColor(0xF6F8FA), dark, season};
      LivingScene scene;
      QImage screen(size, QImage::Format_ARGB32_Premultiplied);
      double t = 40.0;
      {
        QPainter p(&screen);
        scene.paint(p, look, size, 1.0, t, QRegion(box));
      }
      for (int frame = 0; frame < 8; ++frame) {
        const double next = t + kFrame;
        const QRegion region = scene.changedRegion(look, size, t, next);
        EXPECT_LT(regionArea(region), qint64(size.width()) * size.height() / 3) << "frame " << frame;
        QPainter p(&screen);
        p.setClipRegion(region);
        scene.paint(p, look, size, 1.0, next, region);
        p.end();
        t = next;
      }
      const QImage expected = whole(look, size, t);
      EXPECT_LE(largestDifference(screen, expected), 1);
      // Any part painted again (a page over it repaints) leaves the same picture, though only
      // what reaches that part is drawn.
      for (const QRect& part : {QRect(0, 392, 640, 8), QRect(0, 0, 40, 400), QRect(0, 200, 640, 16),
                                QRect(300, 130, 50, 30), QRect(600, 380, 40, 20)}) {
        QPainter p(&screen);
        p.setClipRect(part);
        scene.paint(p, look, size, 1.0, t, QRegion(part));
      }
      EXPECT_LE(largestDifference(screen, expected), 1);
      EXPECT_EQ(scene.sceneryDraws(), 1) << "the still layers came from the image on every frame";
    }
  }
}

// The road's edges stand out from its surface: across a row near the bottom the brightest
// blue lies on each edge (about 216 px either side of the middle at 640 x 400), not between.
TEST(LivingSceneTest, TheRoadsEdgesAreBrighterThanItsSurface) {
  const QSize size(640, 400);
  const LivingPainter look{QColor(0x3D8BFF), QColor(0x0D1117), true, QorBackdropSeason::summer};
  const QImage image = whole(look, size, 12.0);
  const int y = 360;
  auto blueAt = [&](int x) { return qBlue(image.pixel(x, y)); };
  int left = 0, right = 0;
  for (int x = 60; x < 160; ++x) left = std::max(left, blueAt(x));
  for (int x = 480; x < 580; ++x) right = std::max(right, blueAt(x));
  const int inside = blueAt(230);
  EXPECT_GT(left, inside + 10);
  EXPECT_GT(right, inside + 10);
}

// The scene painted into a region shows, pixel for pixel, the still layers drawn under a
// clip of that region with the moving layers painted over them there: however the painting
// is split up to be cheap, a grab shows the same picture. Tall parts of the region (the
// window beside a page) and scattered small ones (a frame), at pixel ratios 1 and 2.
TEST(LivingSceneTest, APaintedRegionShowsWhatTheRegionClippedShows) {
  const QSize size(640, 400);
  const QRect box(QPoint(0, 0), size);
  const QRegion beside = QRegion(box) - QRegion(QRect(180, 40, 420, 320));
  QRegion scattered;
  for (int i = 0; i < 40; ++i) scattered += QRect((i * 97) % 620, (i * 53) % 380, 13 + i % 7, 11 + i % 9);
  for (qreal dpr : {1.0, 2.0}) {
    for (bool dark : {true, false}) {
      const LivingPainter look{QColor(0x3D8BFF), dark ? QColor(0x0D1117) : QColor(0xF6F8FA), dark,
                               QorBackdropSeason::winter};
      for (const QRegion& region : {QRegion(box), beside, scattered}) {
        SCOPED_TRACE(testing::Message() << "dpr " << dpr << (dark ? " dark" : " light") << ", " << region.rectCount()
                                        << " rectangles");
        const double t = 40.3;
        const QSize pixels = size * dpr;
        QImage scenery(pixels, QImage::Format_ARGB32_Premultiplied);
        scenery.setDevicePixelRatio(dpr);
        scenery.fill(Qt::black);
        {
          QPainter p(&scenery);
          p.setClipRegion(region);
          look.paintScenery(p, QSizeF(size), LivingScene::sceneryTimeFor(t));
        }
        QImage expected(pixels, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(dpr);
        expected.fill(Qt::magenta);
        {
          QPainter p(&expected);
          p.setClipRegion(region);
          p.setCompositionMode(QPainter::CompositionMode_Source);
          p.drawImage(QPointF(0, 0), scenery);
          p.setCompositionMode(QPainter::CompositionMode_SourceOver);
          look.paintMotion(p, QSizeF(size), t, &region);
        }
        QImage screen(pixels, QImage::Format_ARGB32_Premultiplied);
        screen.setDevicePixelRatio(dpr);
        screen.fill(Qt::magenta);
        LivingScene scene;
        {
          QPainter p(&screen);
          p.setClipRegion(region);
          scene.paint(p, look, size, dpr, t, region);
        }
        EXPECT_TRUE(screen == expected);
      }
    }
  }
}

TEST(LivingSceneTest, TheStillLayersAreDrawnAgainAtEachSceneryStepAndWhereAsked) {
  const QSize size(320, 200);
  const QRect box(QPoint(0, 0), size);
  const LivingPainter look{QColor(0x3D8BFF), QColor(0x0D1117), true, QorBackdropSeason::winter};
  LivingScene scene;
  QImage screen(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&screen);
  // Nothing painted yet, a look or a size not yet drawn, or the next scenery step: the whole box.
  EXPECT_EQ(scene.changedRegion(look, size, 0, kFrame), QRegion(box));
  const QRect left(0, 0, 160, 200);
  scene.paint(p, look, size, 1.0, 0.1, QRegion(left));
  EXPECT_EQ(scene.sceneryDraws(), 1);
  EXPECT_EQ(scene.sceneryPixels(), 160 * 200) << "only where the scene was asked for";
  scene.paint(p, look, size, 1.0, 0.2, QRegion(left));
  EXPECT_EQ(scene.sceneryDraws(), 1) << "already drawn there";
  scene.paint(p, look, size, 1.0, 0.2, QRegion(box));
  EXPECT_EQ(scene.sceneryPixels(), 320 * 200) << "the right half, once";
  EXPECT_NE(scene.changedRegion(look, size, 0.2, 0.3), QRegion(box));
  EXPECT_EQ(scene.changedRegion(look, size, 0.48, 0.48 + kFrame), QRegion(box)) << "the next step";
  LivingPainter other = look;
  other.accent = QColor(0xC8102E);
  EXPECT_EQ(scene.changedRegion(other, size, 0.2, 0.3), QRegion(box));
  EXPECT_EQ(scene.changedRegion(look, QSize(321, 200), 0.2, 0.3), QRegion(QRect(0, 0, 321, 200)));
  EXPECT_TRUE(scene.changedRegion(look, QSize(0, 200), 0.2, 0.3).isEmpty());
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// A first frame drawn ahead on another thread is taken by the first scene that
// paints its look, size and step (nothing is drawn again) and shows the same
// picture; a first scene of another size draws its own and lets them go.
TEST(LivingSceneTest, StillLayersDrawnAheadServeTheFirstMatchingSceneOnly) {
  const QSize size(320, 200);
  const LivingPainter look{QColor(0x3D8BFF), QColor(0x0D1117), true, QorBackdropSeason::winter};
  const double t = 0.2;
  LivingScene::prepare(look, size, 1.0, t);
  LivingScene scene;
  QImage screen(size, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&screen);
    scene.paint(p, look, size, 1.0, t, QRegion(QRect(QPoint(0, 0), size)));
  }
  EXPECT_EQ(scene.preparedTaken(), 1);
  EXPECT_EQ(scene.sceneryDraws(), 0);
  EXPECT_LE(largestDifference(screen, whole(look, size, t)), 1);

  // Drawn ahead for an earlier time of the same scenery step: the still
  // layers serve, what moves is painted at the time asked for.
  LivingScene::prepare(look, size, 1.0, t);
  LivingScene later;
  {
    QPainter p(&screen);
    later.paint(p, look, size, 1.0, t + 0.2, QRegion(QRect(QPoint(0, 0), size)));
  }
  EXPECT_EQ(later.preparedTaken(), 1);
  EXPECT_EQ(later.sceneryDraws(), 0);
  EXPECT_LE(largestDifference(screen, whole(look, size, t + 0.2)), 1);

  LivingScene::prepare(look, size, 1.0, t);
  LivingScene other;
  {
    QImage small(QSize(100, 80), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&small);
    other.paint(p, look, small.size(), 1.0, t, QRegion(small.rect()));
  }
  EXPECT_EQ(other.preparedTaken(), 0);
  EXPECT_EQ(other.sceneryDraws(), 1);
  LivingScene late;
  {
    QPainter p(&screen);
    late.paint(p, look, size, 1.0, t, QRegion(QRect(QPoint(0, 0), size)));
  }
  EXPECT_EQ(late.preparedTaken(), 0) << "the image was for the first scene painted";
  EXPECT_EQ(late.sceneryDraws(), 1);
}

}  // namespace
}  // namespace qor
