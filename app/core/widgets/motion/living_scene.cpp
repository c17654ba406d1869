#include "app/core/widgets/motion/living_scene.h"

#include <QFuture>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <optional>
#include <utility>

namespace qor {

namespace {

QImage drawScenery(const LivingPainter& look, QSize size, qreal dpr, double sceneryTime) {
  QImage image(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  QPainter p(&image);
  look.paintScenery(p, QSizeF(size), sceneryTime);
  return image;
}

// One image drawn ahead, on the UI thread's side only: the worker draws into
// its own image and hands it back through the future.
struct Prepared {
  LivingPainter look;
  QSize size;
  qreal dpr = 0;
  double sceneryTime = -1;
  QFuture<QImage> image;
};

std::optional<Prepared>& prepared() {
  static std::optional<Prepared> slot;
  return slot;
}

}  // namespace

void LivingScene::prepare(const LivingPainter& look, QSize size, qreal dpr, double sceneryTime) {
  if (size.isEmpty() || dpr <= 0) return;
  prepared() = Prepared{look, size, dpr, sceneryTime, QtConcurrent::run(drawScenery, look, size, dpr, sceneryTime)};
}

double LivingScene::sceneryTimeFor(double sceneSeconds) {
  return std::floor(sceneSeconds / kSceneryStep) * kSceneryStep;
}

bool LivingScene::holds(const LivingPainter& look, QSize size, double sceneryTime) const {
  return !scenery_.isNull() && look == look_ && size == size_ && sceneryTime == sceneryTime_;
}

QRegion LivingScene::changedRegion(const LivingPainter& look, QSize size, double from, double to) const {
  if (size.isEmpty()) return {};
  if (!holds(look, size, sceneryTimeFor(to))) return QRegion(QRect(QPoint(0, 0), size));
  return look.motionChange(QSizeF(size), from, to);
}

void LivingScene::paint(QPainter& painter, const LivingPainter& look, QSize size, qreal dpr, double sceneSeconds,
                        const QRegion& region) {
  if (size.isEmpty() || region.isEmpty()) return;
  const double sceneryTime = sceneryTimeFor(sceneSeconds);
  if (!holds(look, size, sceneryTime) || dpr != dpr_) {
    look_ = look;
    size_ = size;
    dpr_ = dpr;
    sceneryTime_ = sceneryTime;
    drawn_ = QRegion();
    // An image drawn ahead is for the first scene painted; it is let go either way.
    if (auto ahead = std::exchange(prepared(), std::nullopt)) {
      if (ahead->look == look && ahead->size == size && ahead->dpr == dpr && ahead->sceneryTime == sceneryTime) {
        // Waits for the worker when it is not done yet: still less than drawing here.
        scenery_ = ahead->image.result();
        drawn_ = QRegion(QRect(QPoint(0, 0), size));
        ++preparedTaken_;
      }
    }
    const QSize pixels(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
    if (scenery_.size() != pixels) scenery_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    scenery_.setDevicePixelRatio(dpr);
  }
  const QRegion missing = region - drawn_;
  if (!missing.isEmpty()) {
    QPainter p(&scenery_);
    p.setClipRegion(missing);
    look.paintScenery(p, QSizeF(size), sceneryTime);
    drawn_ += missing;
    ++sceneryDraws_;
    for (const QRect& r : missing) sceneryPixels_ += qint64(r.width()) * r.height();
  }
  painter.save();
  painter.setClipRegion(region, Qt::IntersectClip);
  // The still layers are opaque: a plain copy of the region, no blending.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& r : region) {
    painter.drawImage(QRectF(r), scenery_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  look.paintMotion(painter, QSizeF(size), sceneSeconds, &region);
  painter.restore();
}

}  // namespace qor
