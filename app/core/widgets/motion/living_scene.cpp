#include "app/core/widgets/motion/living_scene.h"

#include <QPainter>

#include <cmath>

namespace qor {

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
    const QSize pixels(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
    if (scenery_.size() != pixels) scenery_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    scenery_.setDevicePixelRatio(dpr);
    look_ = look;
    size_ = size;
    dpr_ = dpr;
    sceneryTime_ = sceneryTime;
    drawn_ = QRegion();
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
