#include "app/core/feedback/moment_frame_effect.h"

#include <QPainter>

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
    drawSource(painter);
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
