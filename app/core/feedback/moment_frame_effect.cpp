#include "app/core/feedback/moment_frame_effect.h"

#include "lib/ui/motion/fade_effect.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace qor {

MomentFrameEffect::MomentFrameEffect(QObject* parent) : QGraphicsEffect(parent) {}

void MomentFrameEffect::setFrame(const MomentFrame& frame) {
  if (frame == frame_) return;
  frame_ = frame;
  updateBoundingRect();
  update();
}

QRectF MomentFrameEffect::boundingRectFor(const QRectF& rect) const {
  return rect.united(rect.translated(0, frame_.offsetY));
}

void MomentFrameEffect::draw(QPainter* painter) {
  if (frame_.isRest()) {
    // Straight onto the painter, unless a widget inside draws through an
    // effect of its own: that one would find the device held and not be
    // drawn, with painter faults. Such a tree is drawn from its picture.
    if (!holdsAnotherEffect(qobject_cast<const QWidget*>(parent()))) {
      drawSource(painter);
      return;
    }
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    drawPictureOnDevice(painter, picture, offset);
    return;
  }
  if (frame_.opacity <= 0) return;
  QPoint offset;
  const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
  if (pixmap.isNull()) return;
  const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
  painter->save();
  painter->setOpacity(painter->opacity() * frame_.opacity);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->translate(centre.x(), centre.y() + frame_.offsetY);
  painter->scale(frame_.scale, frame_.scale);
  painter->translate(-centre);
  painter->drawPixmap(offset, pixmap);
  painter->restore();
}

}  // namespace qor
