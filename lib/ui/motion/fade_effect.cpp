/*
 * Draws a faded widget through Qt's opacity effect, or from a pixmap of it when it is fully
 * opaque, unmasked and contains a visible widget with an enabled effect. The check walks all
 * descendants, and is made only when the cheaper opacity and mask tests call for it.
 */
#include "lib/ui/motion/fade_effect.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace qor {

bool holdsAnotherEffect(const QWidget* view) {
  if (!view) return false;
  const QList<QWidget*> inside = view->findChildren<QWidget*>();
  return std::any_of(inside.cbegin(), inside.cend(), [view](const QWidget* w) {
    return w->graphicsEffect() && w->graphicsEffect()->isEnabled() && w->isVisibleTo(view);
  });
}

void FadeEffect::draw(QPainter* painter) {
  // Below full opacity, or through a mask, Qt's effect draws from a picture already.
  const bool straight = qFuzzyIsNull(opacity() - 1) && opacityMask().style() == Qt::NoBrush;
  if (!straight || !holdsAnotherEffect(qobject_cast<const QWidget*>(parent()))) {
    QGraphicsOpacityEffect::draw(painter);
    return;
  }
  QPoint offset;
  const QPixmap picture = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
  drawPictureOnDevice(painter, picture, offset);
}

void drawPictureOnDevice(QPainter* painter, const QPixmap& picture, const QPoint& offset) {
  if (picture.isNull()) return;
  painter->save();
  // The offset is already in device coordinates; keeping the painter's transform would apply it
  // twice.
  painter->setWorldTransform(QTransform());
  painter->drawPixmap(offset, picture);
  painter->restore();
}

}  // namespace qor
