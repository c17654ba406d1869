#include "lib/ui/painted_child.h"

#include <QPainter>
#include <QWidget>

namespace qor {

PaintedChild::PaintedChild(QWidget* child) : QGraphicsEffect(child), child_(child) {
  child_->setGraphicsEffect(this);
}

PaintedChild* PaintedChild::of(QWidget* child) {
  return child ? dynamic_cast<PaintedChild*>(child->graphicsEffect()) : nullptr;
}

void PaintedChild::render(QPainter& painter) {
  rendering_ = true;
  child_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  rendering_ = false;
}

void PaintedChild::draw(QPainter* painter) {
  // Only the parent's own render draws it.
  if (rendering_) drawSource(painter);
}

}  // namespace qor
