/*
 * Paints one frame of the stinger's band purely from the progress t, the colour and the size, so
 * the same input gives the same picture. paint() turns t into the positions of a leading and a
 * trailing edge, fills the slanted shape between them, then adds clipped streaks and, last, the
 * bright edges. The streaks are built on first use and shared by all paints.
 */
#include "app/features/broadcast/views/band_painter.h"

#include "app/features/broadcast/views/broadcast_motion.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace qor::broadcast {

namespace {

constexpr QRgb kLightInk = 0xFFF4F6F8;

QColor mixTowards(const QColor& base, const QColor& to, double t) {
  return QColor::fromRgbF(static_cast<float>(base.redF() + (to.redF() - base.redF()) * t),
                          static_cast<float>(base.greenF() + (to.greenF() - base.greenF()) * t),
                          static_cast<float>(base.blueF() + (to.blueF() - base.blueF()) * t));
}

QColor light(double alpha) {
  QColor c = QColor::fromRgba(kLightInk);
  c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  return c;
}

// Undoes the sRGB gamma of one channel in 0..1, since luminance has to be weighted on linear
// light.
double channel(double c) {
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(const QColor& color) {
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

const QList<Streak>& streaks() {
  static const QList<Streak> list = [] {
    // Each streak takes five draws in a fixed order. Adding, removing or swapping a draw changes
    // the look of the streaks. The lengths run from 120 to 540 px and the alphas from 0.10 to
    // 0.32.
    QRandomGenerator random(11);
    QList<Streak> out;
    out.reserve(26);
    for (int i = 0; i < 26; ++i) {
      const double r1 = random.generateDouble();
      const double r2 = random.generateDouble();
      const double r3 = random.generateDouble();
      const double r4 = random.generateDouble();
      const double r5 = random.generateDouble();
      out.append(Streak{r1, 120 + 420 * r2, 1 + 3 * r3, 0.10 + 0.22 * r4, 20 + 520 * r5});
    }
    return out;
  }();
  return list;
}

void BandPainter::paint(QPainter& p, QSizeF size) const {
  const double W = size.width();
  const double H = size.height();
  // The horizontal shift of a 16 degree slant over the full height. At 1280 x 720, s is about 206,
  // so an edge starts at l = -246 and travels S = 1566 to 1320, which is W + 40: both ends lie 40
  // px outside the window.
  const double s = H * std::tan(16.0 * std::numbers::pi / 180.0);
  const double S = W + s + 80;
  const double l = -(s + 40);
  const auto E = [](double x) { return inOutCubic(std::clamp(x, 0.0, 1.0)); };
  // The entry ends at t = 0.27 and the exit starts at 0.7. In between, in is 1 and out is 0, so
  // the band covers the whole window and hides what changes beneath it.
  const double in = E(t / 0.27);
  const double out = E((t - 0.7) / 0.3);
  const double out2 = E((t - 0.66) / 0.3);
  // a and b are x positions at the bottom edge; the top edge lies s further right. Either may be
  // the larger one.
  const auto band = [&](double a, double b) {
    QPainterPath path;
    path.moveTo(b + s, 0);
    path.lineTo(a + s, 0);
    path.lineTo(a, H);
    path.lineTo(b, H);
    path.closeSubpath();
    return path;
  };
  const QColor base = color.isValid() ? color : QColor::fromRgba(0xFFE8B931);
  const QColor shade = mixTowards(base, Qt::black, 0.45);
  const QColor lighter = mixTowards(base, Qt::white, 0.25);

  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (out > 0 && out < 1) p.fillPath(band(l + S * out + 2, l + S * out2 - 60), shade);

  const double lead = l + S * in;
  const double trail = l + S * out;
  const QPainterPath main = band(lead, trail);
  QLinearGradient fill(0, 0, W, H);
  fill.setColorAt(0, lighter);
  fill.setColorAt(0.55, base);
  fill.setColorAt(1, mixTowards(base, shade, 0.5));
  p.fillPath(main, fill);

  // Streaks, clipped to the band.
  p.save();
  p.setClipPath(main);
  const bool moving = in < 1 || out > 0;
  const double drift = std::clamp(t - 0.27, 0.0, 1.0);
  for (const Streak& k : streaks()) {
    // Follows the slant: a streak at the top (y = 0) is shifted by the full s, one at the bottom
    // by nothing.
    const double x0 = (out > 0 ? trail : lead) + (1 - k.y) * s;
    const double length = moving ? k.length : 0.45 * k.length;
    // Streaks hang behind the leading edge until the exit, then sit just inside the trailing one.
    // While resting they are drawn shorter, but the full length is still subtracted here, so their
    // left ends do not jump. The drift reaches about 95 px by t = 0.7.
    const double left = out > 0 ? x0 + k.gap : x0 - k.gap - k.length + 220 * drift;
    const double a = moving ? k.alpha : 0.5 * k.alpha;
    const QRectF r(left, k.y * H, length, k.thickness);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, light(0));
    g.setColorAt(1, light(a));
    QPainterPath rounded;
    rounded.addRoundedRect(r, k.thickness, k.thickness);
    p.fillPath(rounded, g);
  }
  // Drops the clip, because the leading edge's bright line lies outside the band.
  p.restore();

  // Feathered edges: a bright line and a soft glow beside it.
  const auto edge = [&](double x, bool leading) {
    p.fillPath(leading ? band(x + 10, x) : band(x + 6, x), light(1));
    const double from = leading ? x : x + 6;
    const double to = leading ? x - 50 : x + 50;
    // The gradient runs horizontally while the edge is slanted, so it is shifted by s / 2 to match
    // the edge at mid-height.
    QLinearGradient glow(QPointF(from + s / 2, 0), QPointF(to + s / 2, 0));
    glow.setColorAt(0, light(0.35));
    glow.setColorAt(1, light(0));
    p.fillPath(leading ? band(x, x - 50) : band(x + 50, x + 6), glow);
  };
  if (in > 0 && in < 1) edge(lead, true);
  if (out > 0 && out < 1) edge(trail, false);
  p.restore();
}

}  // namespace qor::broadcast
