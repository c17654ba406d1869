/*
 * Paints cards from back to front: shadow, fill, then border. A blurred shadow starts as a small
 * alpha mask, is coloured, kept in a cache and stretched to its full size when drawn. The mask's
 * image offset carries its padding along, so the drawing step can place it around the card. The
 * cache is one static object without a lock, so shadows have to be painted from one thread.
 */
#include "app/core/theme/qor_card_decoration.h"

#include "app/core/theme/qor_styles.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qor {

CardDecoration qorCardDecoration(bool accentBorder, std::optional<QColor> overrideBg) {
  return QorStyles::card({.accentBorder = accentBorder, .background = std::move(overrideBg)}).decoration;
}

namespace {

// The shadow is soft, so it is blurred at a quarter of its size and drawn
// scaled up; three box blurs approximate the Gaussian.
constexpr qreal kShadowScale = 0.25;

// Averages 2r + 1 neighbours with a running sum, so the cost does not grow with r. Samples beyond
// the ends count as zero. `in` and `out` must be different buffers, because values are still read
// from `in` after their place in `out` has been written. A stride of 1 walks a row, a stride of
// the image width a column.
void boxBlurLine(const float* in, float* out, int n, int stride, int r) {
  if (r <= 0) {
    for (int i = 0; i < n; ++i) out[i * stride] = in[i * stride];
    return;
  }
  const float scale = 1.0f / float(2 * r + 1);
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? in[i * stride] : 0.0f;
  for (int i = 0; i < n; ++i) {
    // With r = 1 and the input 0, 3, 0 the sum starts at 3 and stays there, so the output is 1, 1,
    // 1.
    out[i * stride] = sum * scale;
    const int add = i + r + 1;
    const int drop = i - r;
    if (add < n) sum += in[add * stride];
    if (drop >= 0) sum -= in[drop * stride];
  }
}

// The alpha mask of a blurred rounded rectangle, `pad` pixels of room around it.
QImage shadowMask(QSizeF size, qreal radius, qreal sigma) {
  const qreal s = sigma * kShadowScale;
  // Leaves room for three sigmas and one spare pixel, so the blur can fade out inside the image. A
  // blur radius of 8 gives sigma 5.12, s = 1.28 and a pad of 5; a card 200 wide then needs a mask
  // of 50 + 10 = 60.
  const int pad = int(std::ceil(3 * s)) + 1;
  const int w = int(std::ceil(size.width() * kShadowScale)) + 2 * pad;
  const int h = int(std::ceil(size.height() * kShadowScale)) + 2 * pad;

  QImage shape(w, h, QImage::Format_Alpha8);
  shape.fill(0);
  {
    QPainter p(&shape);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QRectF r(pad, pad, size.width() * kShadowScale, size.height() * kShadowScale);
    p.drawRoundedRect(r, radius * kShadowScale, radius * kShadowScale);
  }

  // The passes work on floats, so rounding to 8 bits happens once, at the end.
  std::vector<float> a(size_t(w) * h), b(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const uchar* line = shape.constScanLine(y);
    for (int x = 0; x < w; ++x) a[size_t(y) * w + x] = line[x] / 255.0f;
  }
  // Three box passes of width w = 2r + 1 add up to the variance 3 (w^2 - 1) / 12 = s^2.
  const int r = std::max(0, int(std::lround((std::sqrt(4.0 * s * s + 1.0) - 1.0) / 2.0)));
  // Rows go from a to b and columns back from b to a, so each pass ends with its result in a.
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) boxBlurLine(&a[size_t(y) * w], &b[size_t(y) * w], w, 1, r);
    for (int x = 0; x < w; ++x) boxBlurLine(&b[x], &a[x], h, w, r);
  }

  QImage mask(w, h, QImage::Format_Alpha8);
  for (int y = 0; y < h; ++y) {
    uchar* line = mask.scanLine(y);
    for (int x = 0; x < w; ++x) line[x] = uchar(std::clamp(a[size_t(y) * w + x] * 255.0f + 0.5f, 0.0f, 255.0f));
  }
  mask.setOffset(QPoint(pad, pad));
  return mask;
}

}  // namespace

void paintBoxShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& color, QPointF offset,
                    qreal blurRadius) {
  if (color.alpha() == 0 || rect.isEmpty()) return;
  const QRectF shadowRect = rect.translated(offset);
  // Without a blur the shadow is a plain shape, drawn directly and not cached.
  if (blurRadius <= 0) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(shadowRect, cornerRadius, cornerRadius);
    painter.restore();
    return;
  }

  // Cards of one size share their shadow image; a window holds few sizes.
  static QCache<QString, QImage> cache(48);
  // Rounding to whole pixels lets nearly equal cards share an image: widths 199.6 and 200.2 both
  // become 200.
  const QSizeF size(qRound(rect.width()), qRound(rect.height()));
  // The key must name every input that changes the image. The offset is left out because it only
  // moves the target.
  const QString key = QString::number(size.width()) + u'x' + QString::number(size.height()) + u'r' +
                      QString::number(cornerRadius) + u'b' + QString::number(blurRadius) + u'c' +
                      QString::number(color.rgba(), 16);
  QImage* shadow = cache.object(key);
  if (!shadow) {
    const QImage mask = shadowMask(size, cornerRadius, blurRadius * 0.57735 + 0.5);
    auto* image = new QImage(mask.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = color.rgb();
    for (int y = 0; y < mask.height(); ++y) {
      const uchar* in = mask.constScanLine(y);
      auto* out = reinterpret_cast<QRgb*>(image->scanLine(y));
      for (int x = 0; x < mask.width(); ++x) {
        // Scales the mask by the colour's own alpha, with 127 added for rounding: 128 at alpha 64
        // gives 32.
        const int a = (in[x] * color.alpha() + 127) / 255;
        out[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), a));
      }
    }
    image->setOffset(mask.offset());
    // The cache takes ownership and may delete the image on a later insert, so the pointer is used
    // only within this call.
    cache.insert(key, image);
    shadow = image;
  }

  // Turns the pad back into full-size units: 5 mask pixels become 20, and the 60-pixel mask is
  // drawn 240 wide around a 200-wide card.
  const qreal pad = shadow->offset().x() / kShadowScale;
  const QRectF target(shadowRect.left() - pad, shadowRect.top() - pad, shadow->width() / kShadowScale,
                      shadow->height() / kShadowScale);
  painter.save();
  // The image is enlarged four times, so it needs smooth scaling to avoid visible blocks.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, *shadow);
  painter.restore();
}

void paintCard(QPainter& painter, const QRectF& rect, const CardDecoration& d) {
  paintBoxShadow(painter, rect, d.radius, d.shadowColor, d.shadowOffset, d.shadowBlurRadius);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath outer;
  outer.addRoundedRect(rect, d.radius, d.radius);
  painter.fillPath(outer, d.background);
  paintCardBorder(painter, rect, d);
  painter.restore();
}

void paintCardBorder(QPainter& painter, const QRectF& rect, const CardDecoration& d) {
  // Qt draws a pen of width 0 as a one-pixel line, so a missing border has to return here.
  if (d.borderWidth <= 0 || d.borderColor.alpha() == 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The border lies inside the card's edge, as the background does.
  const qreal half = d.borderWidth / 2;
  const QRectF inner = rect.adjusted(half, half, -half, -half);
  // The path's radius shrinks with the inset so that the stroke's outer edge follows the card's
  // corner: radius 12 with a border of 2 gives 11. It stops at 0 for square cards.
  const qreal r = std::max<qreal>(0, d.radius - half);
  painter.setPen(QPen(d.borderColor, d.borderWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(inner, r, r);
  painter.restore();
}

}  // namespace qor
