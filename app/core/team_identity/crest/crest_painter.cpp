/*
 * Paints a crest in layers, each covering the one before: ring, field, split, charges, border,
 * ring text, ribbon. `paintCrest` moves the origin to the rectangle's corner, so the helpers work
 * from the size alone, and it clips field, split and charges to the field path. Geometry and
 * lettering come from the sibling functions, which share fractions with the ring and ribbon drawn
 * here.
 */
#include "app/core/team_identity/crest/crest_painter.h"

#include "app/core/team_identity/crest/crest_geometry.h"
#include "app/core/team_identity/crest/crest_lettering.h"
#include "app/core/team_identity/emblems/emblem_library.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QPainterPath polygon(std::initializer_list<QPointF> points) {
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  p.addPolygon(QPolygonF(QList<QPointF>(points)));
  p.closeSubpath();
  return p;
}

// Draws over the field already painted and relies on the caller's clip, since its shapes ignore
// the crest's outline.
void paintSplit(QPainter& p, QSizeF size, const CrestRendition& r) {
  const double w = size.width(), h = size.height(), s = std::min(w, h);
  const QColor c = r.fieldSecond;
  switch (r.fieldSplit) {
    case CrestSplit::none:
      return;
    case CrestSplit::vertical:
      p.fillRect(QRectF(QPointF(0.5 * w, 0), QPointF(w, h)), c);
      return;
    case CrestSplit::horizontal:
      p.fillRect(QRectF(QPointF(0, 0.5 * h), QPointF(w, h)), c);
      return;
    case CrestSplit::diagonal:
      p.fillPath(polygon({{w, 0}, {w, h}, {0, h}}), c);
      return;
    case CrestSplit::band:
      p.fillRect(QRectF(QPointF(0, 0.38 * h), QPointF(w, 0.62 * h)), c);
      return;
    case CrestSplit::stripes:
      for (double top : {0.66, 0.75, 0.84}) p.fillRect(QRectF(0, top * h, w, 0.055 * h), c);
      return;
    case CrestSplit::rainbow: {
      // Stripes are 0.075 of the height each and centred as a block: six run from 0.275 to 0.725.
      // An empty list paints nothing.
      const qsizetype n = r.rainbowColors.size();
      for (qsizetype i = 0; i < n; ++i)
        p.fillRect(QRectF(0, 0.5 * h - n * 0.0375 * h + i * 0.075 * h, w, 0.075 * h), r.rainbowColors[i]);
      return;
    }
    case CrestSplit::sash: {
      // `t` is measured along the edges. On a 100 x 100 crest it is about 22.6, which makes the
      // sash 32 wide across its direction.
      const double t = 0.16 * s * std::sqrt(2.0);
      p.fillPath(polygon({{w - t, 0}, {w, 0}, {w, t}, {t, h}, {0, h}, {0, h - t}}), c);
      return;
    }
    case CrestSplit::dots: {
      // Odd rows start half a pitch to the left and rows are 0.87 of a pitch apart, giving an even
      // triangular grid. The loops run one radius past the edges so that cut dots are drawn too.
      const double pitch = 0.2 * s, radius = 0.052 * s;
      QPainterPath dots;
      int row = 0;
      for (double y = pitch / 2; y < h + radius; y += 0.87 * pitch, ++row)
        for (double x = row % 2 == 0 ? pitch / 2 : 0; x < w + radius; x += pitch)
          dots.addEllipse(QPointF(x, y), radius, radius);
      p.fillPath(dots, c);
      return;
    }
    case CrestSplit::chequered: {
      QPainterPath cells;
      // Cells with an odd sum are filled, so the top left one keeps the field colour.
      for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 6; ++row)
          if ((col + row) % 2 == 1) cells.addRect(QRectF(col * w / 6, row * h / 6, w / 6, h / 6));
      p.fillPath(cells, c);
      return;
    }
  }
}

void paintCharge(QPainter& p, const QRectF& box, const QString& id, const QColor& colour, const CrestRendition& r,
                 const QString& monogram, const std::optional<QString>& family) {
  // The library is asked first; only when it paints nothing does the monogram stand in, except for
  // "none", which leaves the place bare.
  if (EmblemLibrary::paint(p, id, box, colour)) return;
  if (id == u"none" || monogram.isEmpty()) return;
  crest::paintMonogram(p, box, colour, r.monogramStyle, monogram, family);
}

void paintRibbon(QPainter& p, QSizeF size, const CrestRendition& r, const QString& monogram,
                 const std::optional<QString>& family) {
  const double w = size.width(), h = size.height();
  const QColor ribbon = r.border.value_or(r.emblemColor);
  const QColor tail = QColor::fromRgbF(ribbon.redF() * 0.65, ribbon.greenF() * 0.65, ribbon.blueF() * 0.65,
                                       ribbon.alphaF());
  // The tails go first because the band covers their inner ends: they reach in to 0.14 of the
  // width, while the band begins at 0.08.
  p.fillPath(polygon({{0.14 * w, 0.76 * h}, {0, 0.76 * h}, {0.05 * w, 0.84 * h}, {0, 0.92 * h}, {0.14 * w, 0.92 * h}}),
             tail);
  p.fillPath(polygon({{0.86 * w, 0.76 * h}, {w, 0.76 * h}, {0.95 * w, 0.84 * h}, {w, 0.92 * h}, {0.86 * w, 0.92 * h}}),
             tail);
  p.fillRect(QRectF(QPointF(0.08 * w, 0.7 * h), QPointF(0.92 * w, 0.86 * h)), ribbon);
  // Below 40 on the shorter side the ribbon stays blank.
  if (!monogram.isEmpty() && std::min(w, h) >= 40) crest::paintRibbonText(p, size, r.field, monogram, family);
}

}  // namespace

void CrestPainter::paint(QPainter& painter, QSizeF size) const {
  paintCrest(painter, QRectF(QPointF(0, 0), size), rendition, fontFamily, monogram, ringLabel);
}

bool CrestPainter::shouldRepaint(const CrestPainter& previous) const {
  return !(rendition == previous.rendition) || monogram != previous.monogram || fontFamily != previous.fontFamily ||
         ringLabel != previous.ringLabel;
}

void CrestPainter::paintCrest(QPainter& p, const QRectF& rect, const CrestRendition& r,
                              const std::optional<QString>& fontFamily, const QString& monogram,
                              const QString& ringLabel) {
  const QSizeF size = rect.size();
  // Also stops negative sizes, before anything is saved on the painter.
  if (size.isEmpty()) return;
  const double s = std::min(size.width(), size.height());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(rect.topLeft());
  const QPainterPath outline = crestShapePath(r.shape, size);
  const bool roundel = r.shape == CrestShape::roundel;
  // Fills the whole disc in the ring's colour; the field then covers the inner disc and leaves the
  // ring showing.
  if (roundel) p.fillPath(outline, r.border.value_or(r.emblemColor));

  p.save();
  // Intersecting keeps any clip the caller has set. The inner save and restore end this clip
  // before the border, ring text and ribbon, which reach outside the field.
  p.setClipPath(crestFieldPath(r.shape, size), Qt::IntersectClip);
  p.fillRect(QRectF(QPointF(0, 0), size), r.field);
  paintSplit(p, size, r);
  const CrestChargeBoxes boxes = crestChargeBoxes(r.arrangement, crestEmblemBox(r.shape, size, r.ribbon));
  paintCharge(p, boxes.first, r.emblem, r.emblemColor, r, monogram, fontFamily);
  if (boxes.second) paintCharge(p, *boxes.second, r.emblem2, r.emblem2Color, r, monogram, fontFamily);
  p.restore();

  if (!roundel && r.border && r.borderWidth > 0) {
    // Stroked on the outline and clipped to it: the visible half lies inside.
    p.save();
    p.setClipPath(outline, Qt::IntersectClip);
    // Doubled because the clip hides the outer half. With a border width of 2, a shorter side of
    // 72 shows 3 units; at 12 the computed 0.5 is raised to 1.
    QPen pen(*r.border, 2 * std::max(1.0, r.borderWidth * 1.5 * s / 72));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.strokePath(outline, pen);
    p.restore();
  }
  const QString label = ringLabel.trimmed();
  if (roundel && r.ringText && !label.isEmpty() && s >= 56)
    crest::paintRingText(p, size, r.field, label.toUpper(), fontFamily);
  // Comes last and unclipped, as its tails extend to the rectangle's sides, beyond many outlines.
  if (r.ribbon) paintRibbon(p, size, r, monogram, fontFamily);
  p.restore();
}

}  // namespace qor
