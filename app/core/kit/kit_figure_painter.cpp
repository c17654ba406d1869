/*
 * Paints a rider in fixed coordinates, 96 by 200, with later steps covering earlier ones: socks,
 * shorts, bib sponsor, head, helmet and last the jersey, which a KitPainter draws from copies of
 * this painter's fields. paint() scales that box to the wanted size; paintNominal() draws it under
 * whatever transform the painter already has. shouldRepaint() compares the inputs, so a new field
 * has to be added there too.
 */
#include "app/core/kit/kit_figure_painter.h"

#include "app/core/kit/kit_shapes.h"

#include <QLinearGradient>
#include <QPainter>

namespace qor {

namespace {

// Takes edges, not a width and height: 24.96, 45.12, 148, 184 is 20.16 wide and 36 high.
QRectF lrtb(double l, double r, double t, double b) {
  return QRectF(QPointF(l, t), QPointF(r, b));
}

// The loops for shading and sponsor marks rely on this order, left of the picture first.
const QRectF kLegs[2] = {lrtb(24.96, 45.12, 148, 184), lrtb(50.88, 71.04, 148, 184)};

}  // namespace

void KitFigurePainter::paint(QPainter& p, const QSizeF& size) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The axes scale separately, so a size that is not 0.48 times as wide as high stretches the
  // figure.
  p.scale(size.width() / 96, size.height() / 200);
  paintNominal(p);
  p.restore();
}

void KitFigurePainter::paintNominal(QPainter& p) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  for (const QRectF& sock : {lrtb(28.8, 42.24, 184, 200), lrtb(53.76, 67.2, 184, 200)}) {
    QPainterPath path;
    path.moveTo(sock.topLeft());
    path.lineTo(sock.topRight());
    path.lineTo(sock.right(), sock.bottom() - 2);
    path.quadTo(sock.bottomRight(), QPointF(sock.right() - 2, sock.bottom()));
    path.lineTo(sock.left() + 2, sock.bottom());
    path.quadTo(sock.bottomLeft(), QPointF(sock.left(), sock.bottom() - 2));
    path.closeSubpath();
    p.fillPath(path, colors.socks);
    p.fillRect(lrtb(sock.left(), sock.right(), 187, 188.5), colors.sides);
  }
  // Reaches 4 units below the top of the legs at 148, so no gap shows between them.
  p.fillRect(lrtb(21.12, 74.88, 128, 152), colors.bibs);
  for (const QRectF& leg : kLegs) {
    p.fillRect(leg, colors.bibs);
    p.fillRect(lrtb(leg.left(), leg.right(), 182, 184), colors.sides);
  }
  // Mirrored gradients: both legs darken towards the gap between them.
  for (int i = 0; i < 2; ++i) {
    QLinearGradient g(kLegs[i].left(), 0, kLegs[i].right(), 0);
    const QColor light(255, 255, 255, 15), dark(0, 0, 0, 46);
    g.setColorAt(0, i == 0 ? light : dark);
    g.setColorAt(1, i == 0 ? dark : light);
    p.fillRect(kLegs[i], g);
  }
  if (const auto bib = KitSponsorLayer::sponsorAt(sponsors, KitSponsorZone::bib)) {
    std::optional<QImage> image;
    if (auto key = bib->imageKey())
      if (auto it = sponsorImages.constFind(*key); it != sponsorImages.constEnd()) image = *it;
    // Falls back to the side colour so that the wordmark's ink is not chosen from an empty list.
    const QList<QColor> palette = sponsorPalette.isEmpty() ? QList<QColor>{colors.sides} : sponsorPalette;
    const QColor ink = KitSponsorLayer::wordmarkColorFor(colors.bibs, palette);
    const QList<QRectF> places = KitSponsorLayer::bibZones();
    // Zone i is clipped to leg i, so bibZones() must give at most two zones, in the order of
    // kLegs.
    for (int i = 0; i < places.size(); ++i) {
      QPainterPath clip;
      clip.addRect(kLegs[i]);
      KitSponsorLayer::paintMark(p, places[i], *bib, clip, fontFamily, image, ink);
    }
  }
  const QColor skin(0x3A, 0x3F, 0x47);
  p.fillRect(lrtb(40.32, 55.68, 30, 56), skin);
  p.setBrush(skin);
  p.drawEllipse(lrtb(35.52, 60.48, 8, 38));
  p.setBrush(Qt::NoBrush);
  paintHelmet(p);
  // Shifts the origin for the jersey; anything in figure coordinates must be painted before this.
  p.translate(0, 28);
  KitPainter jersey;
  jersey.rendition = rendition;
  jersey.logos = logos;
  jersey.monogram = monogram;
  jersey.quality = KitQuality::shaded;
  jersey.logoImage = logoImage;
  jersey.fontFamily = fontFamily;
  jersey.side = side;
  jersey.crest = crest;
  jersey.sponsors = sponsors;
  jersey.sponsorImages = sponsorImages;
  jersey.sponsorPalette = sponsorPalette;
  jersey.paintNominal(p);
  p.restore();
}

void KitFigurePainter::paintHelmet(QPainter& p) const {
  const QRectF oval = lrtb(30.72, 65.28, 0, 24);
  p.save();
  // Cuts the oval at 17.28 to leave a dome. The gradient still spans the full 24 units, so its
  // darkest end is not seen.
  p.setClipRect(lrtb(29.72, 66.28, -1, 17.28), Qt::IntersectClip);
  QPainterPath shell;
  shell.addEllipse(oval);
  p.fillPath(shell, colors.helmet);
  QLinearGradient g(0, oval.top(), 0, oval.bottom());
  g.setColorAt(0, QColor(255, 255, 255, 46));
  g.setColorAt(1, QColor(0, 0, 0, 31));
  p.fillPath(shell, g);
  p.restore();
  const QColor line(0, 0, 0, 115);
  if (side == KitSide::front) {
    QPen rim(line, 2);
    rim.setCapStyle(Qt::RoundCap);
    p.setPen(rim);
    p.drawLine(QPointF(32.72, 17.28), QPointF(63.28, 17.28));
  } else {
    QPen thin(line, 1.2);
    thin.setCapStyle(Qt::RoundCap);
    p.setPen(thin);
    // The vents sit 0.14 of the helmet's 34.56 width either side of the centre.
    for (double x : {48 - 4.8384, 48 + 4.8384}) p.drawLine(QPointF(x, 4.32), QPointF(x, 12.48));
    p.drawLine(QPointF(33.72, 17.28), QPointF(62.28, 17.28));
  }
  // The pens above were set after restore(), so the caller's state of no pen is put back by hand.
  p.setPen(Qt::NoPen);
}

bool KitFigurePainter::shouldRepaint(const KitFigurePainter& o) const {
  // Compares cache keys, not pixels: quick, though an equal image decoded again counts as changed.
  const bool sameLogo = logoImage.has_value() == o.logoImage.has_value() &&
                        (!logoImage || logoImage->cacheKey() == o.logoImage->cacheKey());
  return !(rendition == o.rendition) || !(colors == o.colors) || side != o.side || monogram != o.monogram ||
         fontFamily != o.fontFamily || !(crest == o.crest) || !sameLogo || !KitPainter::logosEqual(logos, o.logos) ||
         !(sponsors == o.sponsors) || sponsorPalette != o.sponsorPalette ||
         !KitSponsorLayer::imagesEqual(sponsorImages, o.sponsorImages);
}

}  // namespace qor
