#include "lib/ui/painted_child.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace qor {

PaintedChild::PaintedChild(QWidget* child) : QGraphicsEffect(child), child_(child) {
  child_->setGraphicsEffect(this);
}

PaintedChild* PaintedChild::of(QWidget* child) {
  return child ? dynamic_cast<PaintedChild*>(child->graphicsEffect()) : nullptr;
}

void PaintedChild::render(QPainter& painter) {
  if (child_->size().isEmpty()) return;
  // Into a picture of its own first (at the target's pixel ratio), then
  // through the painter: rendering straight through a transformed painter
  // would clip the child to where it lies untransformed.
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  QPixmap picture(child_->size() * dpr);
  picture.setDevicePixelRatio(dpr);
  picture.fill(Qt::transparent);
  rendering_ = true;
  child_->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  rendering_ = false;
  painter.drawPixmap(QPointF(0, 0), picture);
}

void PaintedChild::draw(QPainter* painter) {
  // Only the parent's own render draws it.
  if (rendering_) drawSource(painter);
}

}  // namespace qor
