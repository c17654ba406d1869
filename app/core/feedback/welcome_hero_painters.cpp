/*
 * Paints the hero's backdrop, the dark jersey and the light over the kit from plain progress
 * values. The backdrop moves from neutral to team colours with t, while the silhouette and glint
 * share torsoAt(), so their outlines match across the turn. Each paint() saves and restores the
 * painter and draws within the caller's transform, which is how the jersey's perspective reaches
 * them.
 */
#include "app/core/feedback/welcome_hero_painters.h"

#include "app/core/kit/kit_shapes.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>

namespace qor {

namespace {

QColor white(double alpha) {
  return QColor::fromRgbF(1, 1, 1, alpha);
}
QColor black(double alpha) {
  return QColor::fromRgbF(0, 0, 0, alpha);
}
// Keeps the hue and drops only the alpha, so a gradient ending here fades without shifting colour.
QColor transparentOf(QColor c) {
  c.setAlphaF(0);
  return c;
}

}  // namespace

QPainterPath torsoAt(const QSizeF& size) {
  QTransform scale;
  scale.scale(size.width() / kitshape::kWidth, size.height() / kitshape::kHeight);
  return scale.map(kitshape::torsoPath(KitSide::front));
}

// Mixes alpha as well and clamps t: a red of 0.8 taken 0.45 towards black becomes 0.44.
QColor mixColor(const QColor& a, const QColor& b, double t) {
  const double k = std::clamp(t, 0.0, 1.0);
  const auto lerp = [k](double x, double y) { return x + (y - x) * k; };
  return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                          lerp(a.alphaF(), b.alphaF()));
}

void BackdropPainter::paint(QPainter& p, const QSizeF& size) const {
  const double w = size.width();
  const double h = size.height();
  const QRectF all(QPointF(0, 0), size);
  p.save();
  p.setClipRect(all);
  p.setRenderHint(QPainter::Antialiasing);

  const QColor top = mixColor(mixColor(base, Qt::black, 0.2), deep, t);
  QLinearGradient fill(0, 0, 0, h);
  fill.setColorAt(0, top);
  fill.setColorAt(0.62, mixColor(top, base, 0.5));
  fill.setColorAt(1, base);
  p.fillRect(all, fill);

  QColor glowAt = glow;
  glowAt.setAlphaF(0.35);
  // The strength moves along with the colour: alpha is 0.05 at t = 0, 0.2 halfway and 0.35 at t =
  // 1.
  const QColor g = mixColor(white(0.05), glowAt, t);
  QRadialGradient halo(QPointF(w / 2, 110.2), 140);
  halo.setColorAt(0, g);
  halo.setColorAt(1, transparentOf(g));
  p.setPen(Qt::NoPen);
  p.setBrush(halo);
  p.drawEllipse(QPointF(w / 2, 110.2), 140, 140);

  QLinearGradient sheen(0, 0, w, h);
  sheen.setColorAt(0.35, white(0));
  sheen.setColorAt(0.5, white(0.035));
  sheen.setColorAt(0.65, white(0));
  p.fillRect(all, sheen);

  QRadialGradient vignette(QPointF(w / 2, 0.375 * h), 0.95 * std::min(w, h));
  vignette.setColorAt(0, black(0));
  vignette.setColorAt(1, black(0.3));
  p.fillRect(all, vignette);

  // The floor shadow: a blurred oval (sigma 7) under the jersey.
  const QRectF floor(w / 2 - 118.56 / 2, 190 - 8, 118.56, 16);
  // Turns sigma 7 into a blur radius by inverting sigma = 0.57735 * radius + 0.5, which gives
  // about 11.3.
  paintBoxShadow(p, floor, 8, black(0.45), QPointF(0, 0), (7.0 - 0.5) / 0.57735);

  // Drawn after the halo, vignette and floor shadow so that they sink into the card colour too; at
  // height 232 it covers a bit over half at y = 190.
  QLinearGradient fade(0, 0.6 * h, 0, h);
  fade.setColorAt(0, transparentOf(base));
  fade.setColorAt(1, base);
  p.fillRect(QRectF(0, 0.6 * h, w, 0.4 * h), fade);

  p.fillRect(QRectF(0, 0, w, 2), mixColor(QorColors::border(), accent, t));
  p.restore();
}

void SilhouettePainter::paint(QPainter& p, const QSizeF& size) const {
  const QPainterPath torso = torsoAt(size);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(torso, mixColor(QorColors::surfaceLight(), Qt::black, 0.1 + 0.5 * edge));
  // At 0 the band lies just left of the box and at 1 it starts at 1.5 w, so skipping both ends
  // loses nothing. At 0.4 it covers the box exactly.
  if (sweep > 0 && sweep < 1) {
    p.save();
    p.setClipPath(torso);
    const double w = size.width();
    const QRectF band(-w + 2.5 * sweep * w, 0, w, size.height());
    QLinearGradient light(band.left(), 0, band.right(), 0);
    light.setColorAt(0, white(0));
    light.setColorAt(0.5, white(0.10));
    light.setColorAt(1, white(0));
    p.fillRect(band, light);
    p.restore();
  }
  p.setPen(QPen(white(0.16 * (1 - edge)), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(torso);
  p.restore();
}

void GlintPainter::paint(QPainter& p, const QSizeF& size) const {
  const QPainterPath torso = torsoAt(size);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (edge > 0) p.fillPath(torso, black(0.55 * edge));
  if (position) {
    const double w = size.width();
    const double h = size.height();
    // Set before the bar's shift and shear, so the clip stays on the torso while the bar moves.
    p.setClipPath(torso);
    // The bar's left edge travels from -0.675 w to 1.45 w. Being 0.45 w wide, it starts outside
    // the box and, even with its foot sheared to the left, has left it by the end.
    p.translate(-0.675 * w + 2.125 * w * *position, 0);
    p.setTransform(QTransform().shear(-0.35, 0), true);
    const QRectF bar(0, -0.2 * h, 0.45 * w, 1.4 * h);
    QLinearGradient light(bar.left(), 0, bar.right(), 0);
    light.setColorAt(0, white(0));
    light.setColorAt(0.5, white(0.45));
    light.setColorAt(1, white(0));
    p.fillRect(bar, light);
  }
  p.restore();
}

}  // namespace qor
