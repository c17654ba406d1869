#include "app/core/widgets/backdrop/living_scene.h"

#include "lib/ui/paint_bands.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>
#include <thread>
#include <utility>

namespace qor {

namespace {

QImage blankImage(QSize size, qreal dpr) {
  QImage image(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  return image;
}

// The first frame of a scene: its still layers, and the whole picture at its
// first scene time.
struct FirstFrame {
  QImage scenery;
  QImage picture;
};

FirstFrame drawFirstFrame(const LivingPainter& look, QSize size, qreal dpr, double sceneSeconds) {
  FirstFrame out{blankImage(size, dpr), {}};
  {
    QPainter p(&out.scenery);
    look.paintScenery(p, QSizeF(size), LivingScene::sceneryTimeFor(sceneSeconds));
  }
  out.picture = out.scenery.copy();
  QPainter p(&out.picture);
  look.paintMotion(p, QSizeF(size), sceneSeconds);
  return out;
}

// One first frame drawn ahead. Only the UI thread touches the slot; the
// worker, a thread of its own that ends with the drawing (so nothing it kept
// for its painting outlives it), hands the images back through the future.
struct Prepared {
  LivingPainter look;
  QSize size;
  qreal dpr = 0;
  double sceneSeconds = 0;
  std::future<FirstFrame> frame;
};

std::optional<Prepared>& prepared() {
  static std::optional<Prepared> slot;
  return slot;
}

// An app that ends before its first paint waits for the drawing, which uses
// the toolkit's painting state, before that goes.
void waitForPrepared() {
  if (auto& ahead = prepared()) ahead->frame.wait();
  prepared().reset();
}

}  // namespace

void LivingScene::prepare(const LivingPainter& look, QSize size, qreal dpr, double sceneSeconds) {
  if (size.isEmpty() || dpr <= 0) return;
  static const bool waited = [] {
    qAddPostRoutine(waitForPrepared);
    return true;
  }();
  Q_UNUSED(waited);
  // A frame drawn ahead and never taken is done with before the next starts.
  if (auto& earlier = prepared()) earlier->frame.wait();
  std::promise<FirstFrame> promise;
  std::future<FirstFrame> frame = promise.get_future();
  std::thread([promise = std::move(promise), look, size, dpr, sceneSeconds]() mutable {
    // Ready only once the thread is gone, its painting state with it.
    promise.set_value_at_thread_exit(drawFirstFrame(look, size, dpr, sceneSeconds));
  }).detach();
  prepared() = Prepared{look, size, dpr, sceneSeconds, std::move(frame)};
}

double LivingScene::sceneryTimeFor(double sceneSeconds) {
  return std::floor(sceneSeconds / kSceneryStep) * kSceneryStep;
}

void LivingScene::release() {
  scenery_ = QImage();
  drawn_ = QRegion();
}

bool LivingScene::holds(const LivingPainter& look, QSize size, double sceneryTime) const {
  return !scenery_.isNull() && look == look_ && size == size_ && sceneryTime == sceneryTime_;
}

QRegion LivingScene::changedRegion(const LivingPainter& look, QSize size, double from, double to,
                                   const QRegion* hidden) const {
  if (size.isEmpty()) return {};
  if (!holds(look, size, sceneryTimeFor(to))) return QRegion(QRect(QPoint(0, 0), size));
  return look.motionChange(QSizeF(size), from, to, hidden);
}

QRegion LivingScene::motionRegion(const LivingPainter& look, QSize size, double from, double to,
                                  const QRegion* hidden) const {
  if (size.isEmpty()) return {};
  if (scenery_.isNull() || !(look == look_) || size != size_) return QRegion(QRect(QPoint(0, 0), size));
  return look.motionChange(QSizeF(size), from, to, hidden);
}

void LivingScene::paint(QPainter& painter, const LivingPainter& look, QSize size, qreal dpr, double sceneSeconds,
                        const QRegion& region) {
  if (size.isEmpty() || region.isEmpty()) return;
  const double sceneryTime = sceneryTimeFor(sceneSeconds);
  // The whole picture at this time, when it was drawn ahead.
  QImage picture;
  if (!holds(look, size, sceneryTime) || dpr != dpr_) {
    look_ = look;
    size_ = size;
    dpr_ = dpr;
    sceneryTime_ = sceneryTime;
    drawn_ = QRegion();
    // A first frame drawn ahead is for the first scene painted; it is let go either way.
    if (auto ahead = std::exchange(prepared(), std::nullopt)) {
      if (ahead->look == look && ahead->size == size && ahead->dpr == dpr &&
          sceneryTimeFor(ahead->sceneSeconds) == sceneryTime) {
        // Waits for the worker when it is not done yet: still less than drawing here.
        FirstFrame frame = ahead->frame.get();
        scenery_ = std::move(frame.scenery);
        drawn_ = QRegion(QRect(QPoint(0, 0), size));
        ++preparedTaken_;
        if (ahead->sceneSeconds == sceneSeconds) picture = std::move(frame.picture);
      } else {
        // Not for this scene (the window changed first): no drawing thread
        // is left running behind it.
        ahead->frame.wait();
      }
    }
    const QSize pixels(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
    if (scenery_.size() != pixels) scenery_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    scenery_.setDevicePixelRatio(dpr);
  }
  const QRegion missing = region - drawn_;
  if (!missing.isEmpty()) {
    QPainter p(&scenery_);
    look.paintScenery(p, QSizeF(size), sceneryTime, &missing);
    drawn_ += missing;
    ++sceneryDraws_;
    sceneryPixels_ += regionArea(missing);
  }
  painter.save();
  painter.setClipRegion(region, Qt::IntersectClip);
  // The still layers are opaque: a plain copy of the region, no blending.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const QImage& under = picture.isNull() ? scenery_ : picture;
  forEachPaintBand(region, dpr, [&](const QRect& part) {
    painter.drawImage(QRectF(part), under,
                      QRectF(part.x() * dpr, part.y() * dpr, part.width() * dpr, part.height() * dpr));
  });
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (picture.isNull()) look.paintMotion(painter, QSizeF(size), sceneSeconds, &region);
  painter.restore();
}

}  // namespace qor
