/*
 * Paints a tick at the current progress of one animation, leaving the geometry to QorTickPainter.
 * The first show starts the animation unless restart() or finish() has already done its part.
 */
#include "app/core/feedback/qor_tick.h"

#include "app/core/feedback/qor_tick_painter.h"

#include <QPainter>

namespace qor {

QorTick::QorTick(QColor color, int size, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), size_(size), controller_(this) {
  setObjectName(QStringLiteral("micro-tick"));
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QorTick::setColor(QColor color) {
  if (color == color_) return;
  color_ = std::move(color);
  update();
}

void QorTick::setTickSize(int size) {
  if (size == size_) return;
  size_ = size;
  setFixedSize(size, size);
  update();
}

void QorTick::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // restart() and finish() set this flag too, so a tick finished before its first show stays
  // whole, and a later show does not draw it again.
  if (started_) return;
  started_ = true;
  controller_.start(kDuration, CubicBezier::standard());  // instant with motion reduced
}

void QorTick::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QorTickPainter{controller_.progress(), color_, kStrokeFraction}.paint(p, QSizeF(size_, size_));
}

}  // namespace qor
