/*
 * Paints a filled circle at the centre of a fixed square widget, and asks for a repaint when
 * setColor() brings a different colour.
 */
#include "app/core/widgets/qor_dot.h"

#include <QPainter>

#include <algorithm>

namespace qor {

QorDot::QorDot(QColor color, int diameter, int box, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), diameter_(diameter) {
  // The default box of 0 gives way to the diameter, so the square is never smaller than the dot.
  const int side = std::max(box, diameter);
  setFixedSize(side, side);
}

void QorDot::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void QorDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  const QRectF box(rect());
  p.drawEllipse(QRectF(box.center().x() - diameter_ / 2.0, box.center().y() - diameter_ / 2.0, diameter_, diameter_));
}

}  // namespace qor
