#pragma once

#include "app/core/widgets/backdrop/living_painter.h"

#include <QImage>
#include <QRegion>
#include <QSize>

class QPainter;

namespace qor {

// The living background as a widget shows it: the painter's still layers
// kept in an image per size, look and scenery step, and on each frame only
// the moving layers painted over it, in the region that changed. The image
// is drawn only where the scene is asked for (not under a page's opaque
// surface), so a frame costs in proportion to what shows and moves, not to
// the full-window gradients of the glows.
class LivingScene {
 public:
  // The glows and the hills move on twice a second of scene time (by two or
  // three steps of 8-bit colour where the glows move fastest, a fraction of
  // a pixel for the hills): the still layers are drawn again then, where
  // the scene shows, and all that shows repaints.
  static constexpr double kSceneryStep = 0.5;
  // The scene time the still layers are drawn at for a scene time.
  static double sceneryTimeFor(double sceneSeconds);

  // What to paint again in a box of `size` when the scene time moves from
  // `from` to `to`: where the moving layers change while the still image
  // holds, else (another look, size or scenery step) the whole box. What
  // lies wholly inside `hidden` (a part the caller does not repaint) may be
  // left out of it.
  QRegion changedRegion(const LivingPainter& look, QSize size, double from, double to,
                        const QRegion* hidden = nullptr) const;
  // The same for a part that may show older still layers a while (under a
  // veil): a scenery step alone leaves it its moving layers' change.
  QRegion motionRegion(const LivingPainter& look, QSize size, double from, double to,
                       const QRegion* hidden = nullptr) const;

  // Paints the scene at `sceneSeconds` into `region` (logical pixels) of a
  // device of `size` with pixel ratio `dpr`, drawing the still layers first
  // when the image does not hold them.
  void paint(QPainter& painter, const LivingPainter& look, QSize size, qreal dpr, double sceneSeconds,
             const QRegion& region);

  // Starts drawing the first frame of a whole box of `size` at
  // `sceneSeconds` on another thread: its still layers and the whole
  // picture. The first scene that then paints that look, size, pixel ratio
  // and scenery step takes the still layers instead of drawing them, and the
  // picture too when it paints that very time. Start-up asks for the
  // window's first backdrop while it builds the first page, so the
  // full-window layers are not drawn on the UI thread before the first
  // frame. Another prepared frame replaces an unused one.
  static void prepare(const LivingPainter& look, QSize size, qreal dpr, double sceneSeconds);

  // Lets go of the still layers (a scene that is not shown keeps no image);
  // the next paint draws them again where it paints.
  void release();
  // The bytes of the image kept for the still layers.
  qint64 keptBytes() const { return scenery_.sizeInBytes(); }

  // How many times the still layers were drawn (into some part of the image).
  int sceneryDraws() const { return sceneryDraws_; }
  // How many times still layers drawn ahead were taken instead.
  int preparedTaken() const { return preparedTaken_; }
  // The pixels of still layers drawn so far, in logical pixels.
  qint64 sceneryPixels() const { return sceneryPixels_; }

 private:
  bool holds(const LivingPainter& look, QSize size, double sceneryTime) const;

  QImage scenery_;
  // Where the image holds the still layers of the current key.
  QRegion drawn_;
  LivingPainter look_;
  QSize size_;
  qreal dpr_ = 0;
  double sceneryTime_ = -1;
  int sceneryDraws_ = 0;
  int preparedTaken_ = 0;
  qint64 sceneryPixels_ = 0;
};

}  // namespace qor
