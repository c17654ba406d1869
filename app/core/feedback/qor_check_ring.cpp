/*
 * Paints a ring and a tick whose progress is worked out afresh at each paint from the surrounding
 * moment's clock. The watch repaints the widget as that clock ticks, so no animation state is kept
 * here.
 */
#include "app/core/feedback/qor_check_ring.h"

#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_clock_watch.h"
#include "app/core/feedback/qor_tick_painter.h"
#include "app/core/feedback/ring_painter.h"
#include "app/core/theme/qor_colors.h"

#include <QPainter>

namespace qor {

QorCheckRing::QorCheckRing(int size, QColor color, QWidget* parent)
    : QWidget(parent), size_(size), color_(std::move(color)) {
  setObjectName(QStringLiteral("check-ring"));
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  watch_ = new QorMomentClockWatch(this);
}

void QorCheckRing::setColor(QColor color) {
  if (color == color_) return;
  color_ = std::move(color);
  update();
}

double QorCheckRing::clockValue() const {
  // With no controller the value is 1, which lies past the end of both intervals.
  return watch_->value().value_or(1.0);
}

double QorCheckRing::ringProgress() const {
  return qorMomentInterval(clockValue(), 0.0, 0.5, CubicBezier::standard());
}

double QorCheckRing::tickProgress() const {
  // Overlaps the ring: at clock 0.4 the ring is at 0.8 of its interval and the tick at 0.125, both
  // before easing.
  return qorMomentInterval(clockValue(), 0.35, 0.75, CubicBezier::standard());
}

void QorCheckRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor color = QorColors::legible(color_);
  const QSizeF box(size_, size_);
  RingPainter{ringProgress(), color}.paint(p, box);
  QorTickPainter{tickProgress(), color, 0.1}.paint(p, box);
}

}  // namespace qor
