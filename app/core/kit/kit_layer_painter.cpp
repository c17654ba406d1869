/*
 * Paints a layered kit in a picture space 96 wide and mirrored about x = 48, and answers colour
 * questions about the same design. Painting runs from the shadow through the body sections to
 * sleeves, sides, collar and cuffs, so later parts cover earlier ones; shading is a separate call.
 * Painting and colour lookup pick their stack through the same helper, which also says whether the
 * front must be mirrored for the back. Both therefore agree on which section lies where. The
 * outlines are built once per side and reused.
 */
#include "app/core/kit/kit_layer_painter.h"

#include "app/core/kit/kit_partition_geometry.h"
#include "app/core/kit/kit_pattern_cells.h"
#include "app/core/kit/kit_shapes.h"
#include "app/core/kit/kit_symbol_layer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Mirroring is asked for only when the back is shown without a stack of its own. A separate back
// stack is already laid out for the back.
const KitStack& stackFor(const KitLayers& l, KitSide side, bool* mirror) {
  if (side == KitSide::back && l.back) {
    *mirror = false;
    return *l.back;
  }
  *mirror = side == KitSide::back;
  return l.front;
}

QColor slotColor(const KitRendition& r, PaletteSlot s) {
  return toQColor(r.slotColour(s));
}

std::optional<QColor> slotColorOpt(const KitRendition& r, const std::optional<PaletteSlot>& s) {
  if (!s) return std::nullopt;
  return slotColor(r, *s);
}

QPainterPath sleevesPath() {
  QPainterPath p = kitshape::leftSleevePath();
  p.addPath(kitshape::rightSleevePath());
  return p;
}

// The base colour is filled even under a pattern, so gaps in the pattern show the part's slot, or
// the fallback when it has none.
void paintPart(QPainter& p, const KitRendition& r, const KitPart& part, const QPainterPath& path,
               PaletteSlot fallback) {
  p.fillPath(path, slotColor(r, part.slot.value_or(fallback)));
  if (part.pattern)
    KitPatternCells::paint(p, path, *part.pattern, slotColor(r, part.patternSlot), slotColorOpt(r, part.patternSlot2),
                           part.angle, 1.0, part.tiling);
}

// Index of the section whose region holds the point: the highest matching
// region from the last down to 1, else 0.
int sectionAt(const QList<QPainterPath>& regions, int sections, QPointF point) {
  // Only indices present in both lists count. Region 0 is not tested, because section 0 is the
  // ground under the others; 0 is thus also the answer for a point outside every region and for
  // empty lists, and callers must check it before indexing.
  const int n = std::min<int>(regions.size(), sections);
  for (int i = n - 1; i >= 1; --i)
    if (regions.at(i).contains(point)) return i;
  return 0;
}

// The two folds mirror each other about x = 48: 21.12 and 74.88 add up to 96. A change to one
// needs the same change in the other.
QPainterPath foldPath(bool left) {
  QPainterPath p;
  if (left) {
    p.moveTo(21.12, 36);
    p.quadTo(28.8, 60, 24.96, 86.4);
    p.lineTo(20.16, 86.4);
  } else {
    p.moveTo(74.88, 36);
    p.quadTo(67.2, 60, 71.04, 86.4);
    p.lineTo(75.84, 86.4);
  }
  p.closeSubpath();
  return p;
}

}  // namespace

void KitLayerPainter::dropShadow(QPainter& p, const QPainterPath& path) {
  // A soft shadow drawn as a few widening, fading outlines below the shape.
  p.save();
  p.translate(0, 1.5);
  p.setBrush(Qt::NoBrush);
  // The strokes are 4.8, 3.2 and 1.6 wide. All three overlap close to the edge and only the widest
  // reaches far out, which makes the shadow fade.
  for (int i = 3; i >= 1; --i) {
    QPen pen(QColor(0, 0, 0, 14), i * 1.6);
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(path, pen);
  }
  p.fillPath(path, QColor(0, 0, 0, 40));
  p.restore();
}

QPainterPath KitLayerPainter::softBody(KitSide side) {
  static std::optional<QPainterPath> cached[2];
  auto& slot = cached[side == KitSide::front ? 0 : 1];
  if (!slot) {
    QPainterPath p;
    p.moveTo(28.8, 12);
    p.lineTo(38.4, 19.2);
    // The neckline is the only part of the outline that depends on the side, which is why the
    // cache has one entry for each.
    kitshape::arcDown(p, {38.4, 19.2}, {57.6, 19.2}, side == KitSide::front ? 9.6 : 16.86);
    p.lineTo(67.2, 12);
    p.lineTo(74.88, 36);
    p.quadTo(74.112, 74.4, 75.84, 106.2);
    p.quadTo(76.32, 110.88, 72.48, 110.88);
    p.quadTo(48, 112.08, 23.52, 110.88);
    p.quadTo(19.68, 110.88, 20.16, 106.2);
    p.quadTo(21.888, 74.4, 21.12, 36);
    p.closeSubpath();
    slot = p;
  }
  return *slot;
}

QPainterPath KitLayerPainter::softTorso(KitSide side) {
  static std::optional<QPainterPath> cached[2];
  auto& slot = cached[side == KitSide::front ? 0 : 1];
  // The shapes are united rather than just added, so the edges between body and sleeves are not
  // stroked as lines inside the shadow.
  if (!slot) slot = softBody(side).united(kitshape::leftSleevePath()).united(kitshape::rightSleevePath());
  return *slot;
}

// The rectangles reach beyond the body's edge, so they have to be cut to the body before filling,
// as paint does.
QPainterPath KitLayerPainter::sidePanels() {
  QPainterPath p;
  p.addRect(QRectF(QPointF(18.24, 36), QPointF(25.92, 110.4)));
  p.addRect(QRectF(QPointF(70.08, 36), QPointF(77.76, 110.4)));
  return p;
}

QList<QPainterPath> KitLayerPainter::cuffPaths() {
  auto band = [](QPointF a, QPointF b, QPointF normal) {
    // The normal gives only a direction and is scaled to a depth of 3.6. For (19.2, -7.68) the
    // length is about 20.68 and the offset about (3.34, -1.34), so the corner (7.68, 24) moves to
    // about (11.02, 22.66).
    const double len = std::hypot(normal.x(), normal.y());
    const QPointF n = normal / len * 3.6;
    QPainterPath p;
    p.addPolygon(QPolygonF({a, b, b + n, a + n}));
    p.closeSubpath();
    return p;
  };
  return {band({7.68, 24}, {15.36, 43.2}, {19.2, -7.68}), band({88.32, 24}, {80.64, 43.2}, {-19.2, -7.68})};
}

void KitLayerPainter::paint(QPainter& p, const KitRendition& r, KitSide side, bool shaded) {
  const KitLayers& layers = *r.layers;
  const QPainterPath torso = softTorso(side);
  const QPainterPath body = softBody(side);
  if (shaded) dropShadow(p, torso);
  bool mirror = false;
  const KitStack& stack = stackFor(layers, side, &mirror);
  const QList<QPainterPath> regions =
      KitPartitionGeometry::regions(stack.partition, stack.angle, stack.size, side, body, QStringLiteral("soft"));
  p.save();
  // Maps x to 96 - x, so 20 lands on 76. The body outline is symmetrical, so the clip set after
  // this still fits.
  if (mirror) {
    p.translate(96, 0);
    p.scale(-1, 1);
  }
  p.setClipPath(body, Qt::IntersectClip);
  // A stack may have more sections than the partition has regions, or fewer; the surplus of either
  // is not drawn.
  const int n = std::min<int>(stack.sections.size(), regions.size());
  auto symbol = [&](int i) {
    const KitSection& s = stack.sections.at(i);
    KitSymbolLayer::paint(p, regions.at(i), s, side, body, slotColor(r, s.symbolSlot), mirror,
                          slotColorOpt(r, s.symbolSlot2));
  };
  for (int i = 0; i < n; ++i) {
    const KitSection& s = stack.sections.at(i);
    QColor c = slotColor(r, s.slot);
    // The first section fills the whole body and its colour ignores opacity, so later translucent
    // sections blend with a kit colour and gaps between regions do not show the background.
    if (i == 0) {
      p.fillPath(body, c);
    } else {
      // The opacity comes unclamped from stored data, so 1.5 is held to 1 here; 0.5 on an opaque
      // colour gives an alpha of 0.5.
      c.setAlphaF(c.alphaF() * std::clamp(s.opacity, 0.0, 1.0));
      p.fillPath(regions.at(i), c);
    }
    if (s.pattern)
      KitPatternCells::paint(p, regions.at(i), *s.pattern, slotColor(r, s.patternSlot), slotColorOpt(r, s.patternSlot2),
                             s.angle, s.opacity, s.tiling);
    if (s.symbol && s.placement != KitSymbolPlacement::chest && s.placement != KitSymbolPlacement::back) symbol(i);
  }
  // Chest and back symbols wait for a second pass. Drawn in the first, they could be covered by
  // the fill of a later section.
  for (int i = 0; i < n; ++i) {
    const KitSection& s = stack.sections.at(i);
    if (s.symbol && (s.placement == KitSymbolPlacement::chest || s.placement == KitSymbolPlacement::back)) symbol(i);
  }
  // Ends both the mirroring and the body clip. The sleeves lie outside the body and would be cut
  // off if this came later.
  p.restore();

  const QPainterPath sleeves = sleevesPath();
  paintPart(p, r, layers.parts.sleeves, sleeves, PaletteSlot::secondary);
  // Without a slot the side panels are left out and the body sections stay visible there.
  if (layers.parts.sides.slot)
    paintPart(p, r, layers.parts.sides, body.intersected(sidePanels()), PaletteSlot::primary);
  QPen collar(slotColor(r, layers.parts.collar), 4);
  collar.setCapStyle(Qt::RoundCap);
  p.strokePath(kitshape::collarPath(side), collar);
  if (layers.parts.cuffs) {
    p.save();
    // The cuff bands are straight strips, so the clip keeps them within the sleeve outline.
    p.setClipPath(sleeves, Qt::IntersectClip);
    for (const QPainterPath& cuff : cuffPaths()) p.fillPath(cuff, slotColor(r, *layers.parts.cuffs));
    p.restore();
  }
}

// Lays translucent black over a finished kit, so it must run after the colours are painted. The
// outlines come from the caller and must match the kit drawn.
void KitLayerPainter::shade(QPainter& p, KitSide side, const QPainterPath& body, const QPainterPath& torso) {
  QLinearGradient vertical(0, 12, 0, 110.4);
  vertical.setColorAt(0, QColor(0, 0, 0, 0));
  vertical.setColorAt(1, QColor(0, 0, 0, 31));
  p.fillPath(torso, vertical);

  p.save();
  p.setClipPath(torso, Qt::IntersectClip);
  QLinearGradient across(0, 0, 96, 0);
  across.setColorAt(0, QColor(0, 0, 0, 41));
  // The edge darkening ends at 26 percent of the width, x = 24.96, and starts again at 74 percent,
  // x = 71.04, leaving the middle untouched.
  across.setColorAt(0.26, QColor(0, 0, 0, 0));
  across.setColorAt(0.74, QColor(0, 0, 0, 0));
  across.setColorAt(1, QColor(0, 0, 0, 41));
  p.fillRect(QRectF(0, 0, 96, 120), across);
  p.restore();

  // The folds: a soft-edged fill (a blur of sigma 2 drawn as fading outlines).
  p.save();
  p.setClipPath(body, Qt::IntersectClip);
  for (bool left : {true, false}) {
    const QPainterPath fold = foldPath(left);
    for (int i = 3; i >= 1; --i) {
      QPen pen(QColor(0, 0, 0, 6), i * 1.4);
      pen.setJoinStyle(Qt::RoundJoin);
      p.strokePath(fold, pen);
    }
    p.fillPath(fold, QColor(0, 0, 0, 20));
  }
  p.restore();

  QPen seam(QColor(0, 0, 0, 64), 1);
  seam.setCapStyle(Qt::RoundCap);
  p.setPen(seam);
  // The front gets one centre line. The back gets a line across at y = 84 and two lines down from
  // it, at equal distances from the middle.
  if (side == KitSide::front) {
    p.drawLine(QPointF(48, 31.2), QPointF(48, 69.6));
  } else {
    p.drawLine(QPointF(21.12, 84), QPointF(74.88, 84));
    p.drawLine(QPointF(36.48, 84), QPointF(36.48, 110.4));
    p.drawLine(QPointF(59.52, 84), QPointF(59.52, 110.4));
  }
  // The pen was changed outside any save and restore, so the painter goes back to the caller with
  // no pen.
  p.setPen(Qt::NoPen);
}

QColor KitLayerPainter::colorAt(const KitRendition& r, KitSide side, QPointF point) {
  bool mirror = false;
  const KitStack& stack = stackFor(*r.layers, side, &mirror);
  // The point is mirrored instead of the regions, which gives the same section as the mirrored
  // drawing in paint.
  if (mirror) point.setX(96 - point.x());
  const QList<QPainterPath> regions = KitPartitionGeometry::regions(stack.partition, stack.angle, stack.size, side);
  const int i = sectionAt(regions, stack.sections.size(), point);
  // Gives the section's full slot colour; opacity, patterns and symbols play no part. A stack
  // without sections counts as plain primary.
  return slotColor(r, stack.sections.value(i, KitSection::plain(PaletteSlot::primary)).slot);
}

// Decides in two steps: whether the ground is busy, and whether its colour is legible. Calm and
// legible needs no plate, busy but legible gets a plate in the ground's own colour, and an
// illegible ground gets the slot colour with the best contrast.
std::optional<QColor> KitLayerPainter::logoPlate(const KitRendition& r, KitSide side, const QRectF& rect, bool sleeve) {
  if (!r.layers) return std::nullopt;
  const KitLayers& layers = *r.layers;
  QColor colour;
  bool busy = false;
  if (sleeve) {
    colour = slotColor(r, layers.parts.sleeves.slot.value_or(PaletteSlot::secondary));
    busy = layers.parts.sleeves.pattern.has_value();
  } else {
    bool mirror = false;
    const KitStack& stack = stackFor(layers, side, &mirror);
    const QList<QPainterPath> regions = KitPartitionGeometry::regions(stack.partition, stack.angle, stack.size, side);
    const int count = std::min<int>(regions.size(), stack.sections.size());
    auto at = [&](QPointF q) {
      if (mirror) q.setX(96 - q.x());
      return sectionAt(regions, stack.sections.size(), q);
    };
    const int c = at(rect.center());
    if (c < stack.sections.size()) {
      colour = slotColor(r, stack.sections.at(c).slot);
      busy = stack.sections.at(c).pattern.has_value();
    }
    // Nine points are compared with the section at the centre. For a rectangle at (38, 40) sized
    // 20 by 10 they lie at x 41, 48 and 55 and y 42, 45 and 48; one in another section makes the
    // ground busy.
    for (double fx : {0.15, 0.5, 0.85})
      for (double fy : {0.2, 0.5, 0.8})
        if (!busy && at(QPointF(rect.left() + fx * rect.width(), rect.top() + fy * rect.height())) != c) busy = true;
    for (int i = 0; i < count && !busy; ++i) {
      const KitSection& s = stack.sections.at(i);
      if (!s.symbol) continue;
      const bool fixed = s.placement == KitSymbolPlacement::chest || s.placement == KitSymbolPlacement::back;
      for (QRectF box : KitSymbolLayer::boxes(s, fixed ? rect : regions.at(i).boundingRect(), side)) {
        // Mirroring swaps the box's edges, so the new left comes from the old right: a box from 10
        // to 30 becomes 66 to 86.
        if (mirror) box.moveLeft(96 - box.right());
        // Both extents must be positive, so a symbol that merely touches the rectangle's edge does
        // not count.
        if (box.intersected(rect).width() > 0 && box.intersected(rect).height() > 0) {
          busy = true;
          break;
        }
      }
    }
  }
  const bool legible = kitContrast(colour, kitOnColor(colour)) >= 4.5;
  if (!busy && legible) return std::nullopt;
  if (legible) return colour;
  QList<QColor> candidates;
  if (r.slotColours)
    for (const KitRgb& c : *r.slotColours) candidates.append(toQColor(c));
  else
    candidates.append(colour);
  QColor best = candidates.first();
  double bestContrast = -1;
  for (const QColor& c : candidates) {
    const double k = kitContrast(c, kitOnColor(c));
    // Only a strictly better contrast replaces the choice, so on a tie the earlier slot wins.
    if (k > bestContrast) {
      best = c;
      bestContrast = k;
    }
  }
  return best;
}

}  // namespace qor
