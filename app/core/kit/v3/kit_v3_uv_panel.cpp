/*
 * Draws a kit as a flat texture with the front in the left half and the back in the right. The two
 * texture functions check the look, then paintTexture sizes the image and calls the matching panel
 * painter once per side. Both panel painters lay the pattern first and the sleeves and cuffs over
 * it. They differ after that: the nominal 96 by 120 panel draws its collar before the marks, while
 * the 240 by 250 panel puts the collar over the marks and then finishes the neck. A look that
 * cannot be read raises RecordFormatError.
 */
#include "app/core/kit/kit_layer_painter.h"
#include "app/core/kit/kit_shapes.h"
#include "app/core/kit/v3/kit_v3_colors.h"
#include "app/core/kit/v3/kit_v3_cut.h"
#include "app/core/kit/v3/kit_v3_marks.h"
#include "app/core/kit/v3/kit_v3_painter.h"
#include "app/core/kit/v3/kit_v3_pattern_art.h"
#include "app/core/utils/record_format_error.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

// Generated kits painted into the two kit-texture layouts: unclipped and
// unshaded, the pattern over the whole side, then the garment parts with
// colours of their own, then the marks.

namespace qor {

namespace {

// Texture scales past these would only allocate: no view shows a jersey that large.
constexpr double kMaxNominalScale = 12;
// At this cap a side is 1920 by 2000 pixels and the image 3840 by 2000.
constexpr double kMaxV3Scale = 8;

// Callers get a kit that has been through sanitised, or an exception, never an empty result.
KitV3 readKit(const KitV3Look& look) {
  const std::optional<KitV3> kit = KitV3::fromLook(look);
  if (!kit) throw RecordFormatError(QStringLiteral("kit v3: no known pattern or fewer than two colours"));
  return kit->sanitised();
}

// The second kit colour, unless it is the accent: then the first.
QColor trimOf(const KitV3& kit) {
  const QList<QColor>& c = kit.colors();
  const QColor second = c.size() > 1 ? c[1] : kit.base();
  return second == kit.accent() ? kit.base() : second;
}

bool mirrorsOnBack(const KitV3& kit, KitSide side) {
  return side == KitSide::back && kitV3PatternInfo(kit.pattern()).mirrorsOnBack;
}

// Sends x to 240 - x, so 60 lands on 180. The scale reaches a point first and the translation
// second, which is why they are called in this order.
void mirrorAboutCentre(QPainter& p) {
  p.translate(240, 0);
  p.scale(-1, 1);
}

// The kit fill in nominal box units: a sheen gradient laid out across the
// design frame keeps its place on the panel.
QBrush nominalFill(const QColor& c) {
  // A gradient's coordinates are in design units and must be moved with the panel; a solid colour
  // has none to move.
  QBrush b = kitFill(c);
  if (b.style() != Qt::SolidPattern) b.setTransform(KitV3Painter::toNominal());
  return b;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

// The flat sleeve with the shoulder triangle that reaches the raglan seam.
QPainterPath raglanNominal(bool left) {
  // The last two corners are the ends of the seam line drawn in paintUvPanel, so move both
  // together. The right sleeve has the same points mirrored about x = 48.
  if (left) return kitshape::leftSleevePath().united(polygonPath({{28.8, 12}, {38.4, 18.6}, {21.12, 36}}));
  return kitshape::rightSleevePath().united(polygonPath({{67.2, 12}, {57.6, 18.6}, {74.88, 36}}));
}

QPainterPath rectPath(const QRectF& r) {
  QPainterPath path;
  path.addRect(r);
  return path;
}

std::optional<QSize> textureSize(double s, double w, double h) {
  if (!std::isfinite(s) || s <= 0) return std::nullopt;
  const int width = int(std::lround(w * s));
  const int height = int(std::lround(h * s));
  // A very small scale can round to no pixels: 0.004 times 96 is 0.38 and gives 0, so there is no
  // size to return.
  if (width <= 0 || height <= 0) return std::nullopt;
  return QSize(width, height);
}

// Returns a null image when the scale is zero, negative or not finite, or when a side rounds to
// nothing. A scale above the cap is lowered to it instead of failing. The callback runs for the
// front and then the back, each time in layout units.
template <class PaintSide>
QImage paintTexture(double s, double cap, double w, double h, const PaintSide& paintSide) {
  if (!std::isfinite(s) || s <= 0) return {};
  s = std::min(s, cap);
  const std::optional<QSize> side = textureSize(s, w, h);
  if (!side) return {};
  QImage image(side->width() * 2, side->height(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (KitSide k : {KitSide::front, KitSide::back}) {
    p.save();
    // The shift and the clip come before the scale because both are in pixels. The clip is needed
    // as the art is painted past its frame and would otherwise spill into the other half.
    if (k == KitSide::back) p.translate(side->width(), 0);
    p.setClipRect(QRect(QPoint(0, 0), *side));
    p.scale(s, s);
    paintSide(p, k);
    p.restore();
  }
  p.end();
  return image;
}

}  // namespace

// Read from the bottom up, as points pass through it: design point (56, 30) goes to the origin, is
// scaled, and lands on (21.12, 12).
QTransform KitV3Painter::toNominal() {
  QTransform t;
  t.translate(21.12, 12);
  t.scale(kNominalSx, kNominalSy);
  t.translate(-56, -30);
  return t;
}

QImage KitV3Painter::uvTexture(const KitV3Look& look, const KitV3Marks& marks, double s) {
  readKit(look);  // an unreadable design fails before anything is allocated
  return paintTexture(s, kMaxNominalScale, 96, 120,
                      [&](QPainter& p, KitSide side) { paintUvPanel(p, look, side, marks); });
}

QImage KitV3Painter::uvTextureV3(const KitV3Look& look, const KitV3Marks& marks, double s) {
  readKit(look);
  return paintTexture(s, kMaxV3Scale, 240, 250,
                      [&](QPainter& p, KitSide side) { paintUvPanelV3(p, look, side, marks); });
}

void KitV3Painter::paintUvPanel(QPainter& p, const KitV3Look& look, KitSide side, const KitV3Marks& marks) {
  const KitV3 kit = readKit(look);
  const KitV3PatternArt art(kit);
  p.save();
  p.setPen(Qt::NoPen);

  p.save();
  // The second argument adds to the transform already set; replacing it would lose the texture
  // scale and the shift to the back half.
  p.setTransform(toNominal(), true);
  if (mirrorsOnBack(kit, side)) mirrorAboutCentre(p);
  art.paint(p, false);
  p.restore();

  QPen seam(QColor(0, 0, 0, qRound(0.22 * 255)), 0.35);
  // The seam is drawn with either kind of sleeve, and the pen is taken off again so later fills
  // get no outline.
  for (bool left : {true, false}) {
    if (kit.solidSleeves()) p.fillPath(raglanNominal(left), nominalFill(kit.accent()));
    p.setPen(seam);
    p.drawLine(left ? QLineF(38.4, 18.6, 21.12, 36) : QLineF(57.6, 18.6, 74.88, 36));
    p.setPen(Qt::NoPen);
  }

  // The cuff takes the colour the sleeve does not have: accent sleeves get base cuffs, so the band
  // stays visible.
  const QBrush cuff = nominalFill(kit.solidSleeves() ? kit.base() : kit.accent());
  for (const QPainterPath& band : KitLayerPainter::cuffPaths()) {
    p.fillPath(band, cuff);
    // A second band a little up and towards the body makes the cuff read
    // as a turned hem rather than a line.
    const double dx = band.boundingRect().center().x() < 48 ? 1.1 : -1.1;
    p.fillPath(band.translated(dx, -1.4), cuff);
  }

  QPen collar(kit.accent(), 5);
  collar.setCapStyle(Qt::RoundCap);
  p.strokePath(kitshape::collarPath(side), collar);

  if (side == KitSide::back) {
    p.fillRect(QRectF(QPointF(0, 83.1), QPointF(96, 84)), QColor(0, 0, 0, qRound(0.12 * 255)));
    p.setPen(QPen(QColor(0, 0, 0, qRound(0.22 * 255)), 0.4));
    p.drawLine(QLineF(21.12, 84, 74.88, 84));
    p.drawLine(QLineF(36.48, 84, 36.48, 110.4));
    p.drawLine(QLineF(59.52, 84, 59.52, 110.4));
    p.setPen(Qt::NoPen);
  }

  p.save();
  // Brings marks into design units but leaves out the mirroring used for the art, so they are not
  // reversed on a mirrored back.
  p.setTransform(toNominal(), true);
  kitv3marks::paintMarks(p, look, kit, art, side, marks, rectPath(QRectF(QPointF(-100, -100), QPointF(340, 350))),
                         KitV3Lod::full, kNominalSx / kNominalSy, false);
  p.restore();
  p.restore();
}

void KitV3Painter::paintUvPanelV3(QPainter& p, const KitV3Look& look, KitSide side, const KitV3Marks& marks) {
  const KitV3 kit = readKit(look);
  const KitV3PatternArt art(kit);
  const QColor trim = trimOf(kit);
  p.save();
  p.setPen(Qt::NoPen);

  p.save();
  if (mirrorsOnBack(kit, side)) mirrorAboutCentre(p);
  art.paint(p, false);
  p.restore();

  for (bool left : {true, false}) {
    if (kit.solidSleeves()) {
      const QPainterPath rag = KitV3Cut::raglan(left);
      p.fillPath(rag, kitFill(kit.accent()));
      // The stroke carries the sleeve colour a little past its outline, so
      // the plate's seam never shows the pattern underneath.
      p.strokePath(rag, QPen(kitFill(kit.accent()), 8));
    }
    // Comes after the sleeve fill and its wide stroke, which would otherwise cover the cuff.
    const QPainterPath band = KitV3Cut::cuffBand(left);
    p.fillPath(band, kitFill(kit.solidSleeves() ? kit.base() : kit.accent()));
    p.save();
    p.setClipPath(band, Qt::IntersectClip);
    // The points are written for the left sleeve and mirrored for the right, so both lines stay
    // symmetric.
    auto place = [left](QPointF q) { return left ? q : KitV3Cut::mirrored(q); };
    const QPointF a = place({52, 74});
    const QPointF b = place({24, 124});
    // For the left sleeve this is 0.86 of the way from (52, 74) to (24, 124), about (27.9, 117).
    const QPointF m = a + 0.86 * (b - a);
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF across(d.y(), -d.x());
    p.setPen(QPen(kit.solidSleeves() ? kit.accent() : trim, 1.6));
    // Reaches 40 units each way at right angles to the sleeve, on purpose longer than the band;
    // the clip trims it to the cuff's outline.
    p.drawLine(QLineF(m + 40 * across, m - 40 * across));
    p.restore();
  }

  if (side == KitSide::back)
    p.fillRect(QRectF(QPointF(0, 182), QPointF(240, 188)), QColor(0, 0, 0, qRound(0.16 * 255)));

  // Painted before the collar, so a mark that reaches the neck is covered by it.
  kitv3marks::paintMarks(p, look, kit, art, side, marks, rectPath(QRectF(QPointF(-40, -40), QPointF(280, 290))),
                         KitV3Lod::full);

  const double collarBottom = side == KitSide::front ? 31 : 32;
  // The added block fills the neck from above the panel down to collarBottom, so no pattern shows
  // inside the collar.
  const QPainterPath collar =
      KitV3Cut::collar(side).united(rectPath(QRectF(QPointF(90, -10), QPointF(150, collarBottom))));
  p.fillPath(collar, kitFill(kit.accent()));
  if (side == KitSide::back) {
    p.save();
    // Holds the mark inside the collar's outline; the restore afterwards lifts the clip.
    p.setClipPath(collar, Qt::IntersectClip);
    kitv3marks::collarMark(p, look, kit, marks);
    p.restore();
  } else {
    QPainterPath edge(QPointF(98.4, 14.6));
    // The curve goes only halfway to its control point: at x = 120 it lies at 16.6, between 14.6
    // and 18.6.
    edge.quadTo(QPointF(120, 18.6), QPointF(141.6, 14.6));
    p.strokePath(edge, QPen(trim, 1.5));
  }
  p.restore();
}

}  // namespace qor
