/*
 * Moves a child widget visually while its layout stays put. The host creates the effect on the
 * first frame that is not at rest, feeds it each later frame, and removes it once the child is at
 * rest. While moving, the effect paints a pixmap of the child through a transformed painter.
 */
#include "app/core/widgets/motion/qor_entrance_host.h"

#include "lib/ui/motion/fade_effect.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QVBoxLayout>

namespace qor {

void QorEntranceEffect::setFrame(double opacity, double scale, double dy, Anchor anchor) {
  if (opacity == opacity_ && scale == scale_ && dy == dy_ && anchor == anchor_) return;
  opacity_ = opacity;
  scale_ = scale;
  dy_ = dy;
  anchor_ = anchor;
  update();
}

void QorEntranceEffect::draw(QPainter* painter) {
  if (atRest()) {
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
  if (opacity_ <= 0) return;
  QPoint offset;
  const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
  if (pixmap.isNull()) return;
  const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
  const QPointF anchor = anchor_ == Anchor::centre ? box.center() : QPointF(box.left(), box.center().y());
  painter->save();
  painter->setOpacity(painter->opacity() * std::min(1.0, opacity_));
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  // The offset comes before the scale, so dy_ is not scaled. The anchor stays fixed: with it at x
  // = 50 and scale 0.5, x = 10 lands on 30.
  painter->translate(0, dy_);
  painter->translate(anchor);
  painter->scale(scale_, scale_);
  painter->translate(-anchor);
  const qreal dpr = pixmap.devicePixelRatio();
  painter->drawPixmap(QRectF(offset, pixmap.size() / dpr), pixmap, QRectF(pixmap.rect()));
  painter->restore();
}

QorEntranceHost::QorEntranceHost(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (child) layout->addWidget(child);
}

void QorEntranceHost::setFrame(double opacity, double scale, double dy, QorEntranceEffect::Anchor anchor) {
  if (!child_) return;
  const bool atRest = opacity >= 1 && scale == 1 && dy == 0;
  if (atRest) {
    // effect_ is a QPointer and turns null with the deletion, so the next moving frame builds a
    // new effect.
    if (effect_) child_->setGraphicsEffect(nullptr);  // deletes the effect
    return;
  }
  if (!effect_) {
    effect_ = new QorEntranceEffect(child_);
    child_->setGraphicsEffect(effect_);
  }
  effect_->setFrame(opacity, scale, dy, anchor);
}

}  // namespace qor
