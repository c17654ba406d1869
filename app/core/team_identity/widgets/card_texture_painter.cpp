/*
 * Paints the card textures that need more than a plain fill. paint rejects an empty size, saves
 * the painter and hands over to one helper per texture; the helpers change pen and brush freely
 * because paint restores them afterwards. The noise speckles are computed apart from their
 * painting, from a fixed seed, so repaints do not flicker.
 */
#include "app/core/team_identity/widgets/card_texture_painter.h"
#include "app/core/theme/qor_palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr quint32 kNoiseSeed = 1337;

void paintSlash(QPainter& p, QSizeF size, const QColor& base, const QColor& accent) {
  const double w = size.width(), h = size.height();
  p.fillRect(QRectF(0, 0, w, h), base);
  QPainterPath band;
  // The band's left edge and the highlight line drawn below use the same fractions, 0.52 and 0.32
  // of the width, in two places: change them together or the highlight leaves the edge. On a card
  // 300 wide the edge runs from x = 156 at the top to 96 at the bottom.
  band.addPolygon(QPolygonF(CardTexturePainter::slashBand(size)));
  band.closeSubpath();
  p.fillPath(band, accent);
  // A crisp edge with a soft glow laid over it.
  const QLineF edge(QPointF(0.52 * w, 0), QPointF(0.32 * w, h));
  p.setPen(QPen(qorWithOpacity(Qt::white, 0.35), 1.5));
  p.drawLine(edge);
  p.setPen(QPen(qorWithOpacity(Qt::white, 0.12), 6));
  p.drawLine(edge);
}

void paintCarbon(QPainter& p, QSizeF size) {
  const double w = size.width(), h = size.height();
  const QColor brick = qorWithOpacity(Qt::white, 0.10), offset = qorWithOpacity(Qt::white, 0.06);
  const QPen seam(qorWithOpacity(Qt::black, 0.45), 0.5);
  // One step covers two half rows: a brick 6.5 x 3.5 on top, and 4 lower a fainter one shifted by
  // half a column. The gaps of 0.5 are where the seams run.
  for (double y0 = 0; y0 < h; y0 += 8) {
    for (double x0 = 0; x0 < w; x0 += 7) {
      p.fillRect(QRectF(QPointF(x0, y0), QPointF(x0 + 6.5, y0 + 3.5)), brick);
      // Skips a shifted brick that would start beyond the right edge: with w = 100 the last column
      // is x0 = 98, and 101.5 is outside.
      const bool second = x0 + 3.5 < w;
      if (second) p.fillRect(QRectF(QPointF(x0 + 3.5, y0 + 4), QPointF(x0 + 10, y0 + 7.5)), offset);
      // The row's two seams go down once per column: on an ordinary width
      // they build up to nearly solid dark lines, which is the woven look.
      p.setPen(seam);
      p.drawLine(QPointF(0, y0 + 4), QPointF(w, y0 + 4));
      p.drawLine(QPointF(0, y0 + 8), QPointF(w, y0 + 8));
      p.drawLine(QPointF(x0, y0), QPointF(x0, y0 + 4));
      if (second) p.drawLine(QPointF(x0 + 3.5, y0 + 4), QPointF(x0 + 3.5, y0 + 8));
    }
  }
}

void paintNoise(QPainter& p, QSizeF size) {
  const QBrush dark(qorWithOpacity(Qt::black, 0.18)), light(qorWithOpacity(Qt::white, 0.06));
  // One ellipse at a time: the rasteriser fills thousands of separate small
  // shapes far faster than one path holding them all.
  p.setPen(Qt::NoPen);
  for (const CardNoiseDot& d : cardNoiseDots(size)) {
    p.setBrush(d.dark ? dark : light);
    p.drawEllipse(d.centre, d.radius, d.radius);
  }
}

void paintCorner(QPainter& p, QSizeF size, const QColor& accent) {
  const double w = size.width(), h = size.height();
  QPen pen(accent, 2.5);
  // Square caps reach 1.25 past each end, so the lower right bracket, drawn as two separate lines,
  // still meets in a full corner like the mitred ones.
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{8, 30}, {8, 8}, {30, 8}}));
  p.drawPolyline(QPolygonF({{w - 30, 8}, {w - 8, 8}, {w - 8, 30}}));
  p.drawPolyline(QPolygonF({{8, h - 30}, {8, h - 8}, {30, h - 8}}));
  p.drawLine(QPointF(w - 30, h - 8), QPointF(w - 8, h - 8));
  p.drawLine(QPointF(w - 8, h - 30), QPointF(w - 8, h - 8));
}

}  // namespace

int cardNoiseDotCount(QSizeF size) {
  if (size.isEmpty()) return 0;
  // 100 x 50 gives 1000 speckles, and the cap is reached at an area of 20000, such as 200 x 100.
  // The clamp works on the double, before the cast, so a huge area cannot overflow the int.
  return int(std::clamp<double>(std::round(size.width() * size.height() / 5), 0, 4000));
}

QList<CardNoiseDot> cardNoiseDots(QSizeF size) {
  const int n = cardNoiseDotCount(size);
  QList<CardNoiseDot> dots;
  dots.reserve(n);
  QRandomGenerator random(kNoiseSeed);
  for (int i = 0; i < n; ++i) {
    // Three draws per speckle in a fixed order. Positions are fractions of the size, so a resized
    // card stretches the same sequence and only the number of speckles taken from it changes.
    // Radii run from 0.2 to just under 0.9.
    const double a = random.generateDouble(), b = random.generateDouble(), c = random.generateDouble();
    dots.append({QPointF(a * size.width(), b * size.height()), 0.2 + 0.7 * c, i % 2 == 0});
  }
  return dots;
}

QList<QPointF> CardTexturePainter::slashBand(QSizeF size) {
  const double w = size.width(), h = size.height();
  return {{0.52 * w, 0}, {w, 0}, {w, h}, {0.32 * w, h}};
}

void CardTexturePainter::paint(QPainter& painter, QSizeF size) const {
  if (size.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  switch (background) {
    case CardBackground::slash:
      paintSlash(painter, size, baseColor, accentColor);
      break;
    case CardBackground::carbon:
      paintCarbon(painter, size);
      break;
    case CardBackground::noise:
      paintNoise(painter, size);
      break;
    case CardBackground::corner:
      paintCorner(painter, size, accentColor);
      break;
    case CardBackground::dark:
    case CardBackground::solid:
    case CardBackground::gradient:
    case CardBackground::mesh:
    case CardBackground::banner:
      break;
  }
  painter.restore();
}

// The colours count under every background, so a new accent asks for a repaint even for carbon and
// noise, which do not use it. The size is left to the caller.
bool CardTexturePainter::shouldRepaint(const CardTexturePainter& previous) const {
  return background != previous.background || baseColor != previous.baseColor ||
         accentColor != previous.accentColor;
}

}  // namespace qor
