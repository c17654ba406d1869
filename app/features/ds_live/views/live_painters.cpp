/*
 * Draws the energy bar, the sparkline and the speaking mark from plain values, and keeps the mark
 * beating. The paint functions draw from the origin to the given size and restore the painter's
 * state. The widget chains single beats: showing it or a style change starts or stops them, and
 * the end of each beat asks for motion again before the next.
 */
#include "app/features/ds_live/views/live_painters.h"

#include "app/core/theme/qor_colors.h"
#include "lib/ui/motion/motion.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {
namespace {

// Scales the alpha the colour already has: 0.5 at opacity 0.5 becomes 0.25.
QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
  return c;
}

}  // namespace

void paintEnergyBar(QPainter& p, QSizeF size, double fraction, const QColor& color) {
  const double w = size.width();
  const double h = size.height();
  p.save();
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(0, 0, w, h), QorColors::surfaceLight());
  const double f = std::clamp(fraction, 0.0, 1.0);
  const double barW = f * w;
  if (barW > 0) {
    // Spans the filled part, not the whole bar, so the full colour sits at the end of the fill at
    // every value. The minimum of 1 keeps the two stops apart on a tiny fill.
    QLinearGradient g(0, 0, std::max(1.0, barW), 0);
    g.setColorAt(0, withOpacity(color, 0.75));
    g.setColorAt(1, color);
    p.fillRect(QRectF(0, 0, barW, h), g);
  }
  const QColor cell = withOpacity(QorColors::cardBg(), 0.85);
  for (int i = 1; i <= 9; ++i) p.fillRect(QRectF(i * w / 10 - 0.75, 0, 1.5, h), cell);
  p.restore();
}

void paintSparkline(QPainter& p, QSizeF size, const QList<double>& values, const QColor& color) {
  // One point would divide by n - 1 = 0 below, and an empty list has no maximum or last value.
  if (values.size() < 2) return;
  const double w = size.width();
  const double h = size.height();
  // At least 6.3, so the dashed line at 5.5 stays inside the chart even when all values are low; a
  // peak of 8 gives 8.3.
  const double top = std::max(6.0, *std::max_element(values.begin(), values.end())) + 0.3;
  const auto y = [&](double v) { return h - v / top * h; };
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QColor dash = withOpacity(QorColors::textMuted(), 0.5);
  for (double x = 0; x < w; x += 6) p.fillRect(QRectF(x, y(5.5), 3, 1), dash);

  QPainterPath line;
  // Starts at the bottom left, so closing the path runs along the bottom edge and not from the
  // first point.
  QPainterPath area(QPointF(0, h));
  const qsizetype n = values.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QPointF pt(double(i) * w / double(n - 1), y(values[i]));
    if (i == 0)
      line.moveTo(pt);
    else
      line.lineTo(pt);
    area.lineTo(pt);
  }
  area.lineTo(w, h);
  area.closeSubpath();
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, withOpacity(color, 0.28));
  g.setColorAt(1, withOpacity(color, 0));
  p.fillPath(area, g);
  QPen pen(color, 1.8);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  p.strokePath(line, pen);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(QPointF(w, y(values.last())), 2.8, 2.8);
  p.restore();
}

void paintSpeakingBars(QPainter& p, QSizeF size, double phase, bool still) {
  const double r = std::min(size.width(), size.height()) / 2;
  const QPointF c(size.width() / 2, size.height() / 2);
  const QColor green = QorColors::success();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(green, 0.18));
  p.drawEllipse(c, r, r);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(withOpacity(green, 0.75), 1.4));
  p.drawEllipse(c, r - 0.8, r - 0.8);
  p.setPen(Qt::NoPen);
  p.setBrush(green);
  const double barW = 0.26 * r;
  for (int i = 0; i < 3; ++i) {
    // Moving, b swings between 0.35 r and 0.85 r, and 2.1 i sets the bars out of step. A phase
    // step of 1 is a full sine period, so consecutive beats join without a jump.
    const double b = still ? (i == 1 ? 0.75 : 0.5) * r
                           : (0.35 + 0.5 * (0.5 + 0.5 * std::sin(2.1 * i + 2 * std::numbers::pi * phase))) * r;
    const double x = c.x() + (i - 1) * barW * 1.7;
    const QRectF bar(x - barW / 2, c.y() - 0.62 * b, barW, 1.24 * b);
    p.drawRoundedRect(bar, barW / 2, barW / 2);
  }
  p.restore();
}

LiveSpeakingBars::LiveSpeakingBars(int size, QWidget* parent)
    : QWidget(parent), side_(size + 6), beat_(this, [this] { onBeat(); }) {
  setFixedSize(side_, side_);
}

void LiveSpeakingBars::syncMotion() {
  const bool animate = qorAnimate(this);
  // Repeated show or style events leave a running beat alone instead of restarting it.
  if (animate == beating_) return;
  beating_ = animate;
  if (animate)
    beat_.start(kBeat, CubicBezier::linear());
  else
    beat_.stop();
  update();
}

void LiveSpeakingBars::onBeat() {
  // One beat ended: the next starts at once while motion may still run.
  if (!beat_.isRunning() && beating_) {
    // Asked anew at each beat's end, so motion reduced without an event still stops the chain
    // here.
    if (qorAnimate(this)) {
      beat_.start(kBeat, CubicBezier::linear());
      return;
    }
    // Cleared so that a later syncMotion sees a difference and can start the beat again.
    beating_ = false;
  }
  update();
}

void LiveSpeakingBars::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintSpeakingBars(p, size(), phase(), isStill());
}

void LiveSpeakingBars::showEvent(QShowEvent*) {
  syncMotion();
}

void LiveSpeakingBars::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange || e->type() == QEvent::ParentChange)
    syncMotion();
}

}  // namespace qor
