/*
 * Works out where a section's symbol goes and paints it there. paint() asks boxes() for one square
 * per instance, sets a clip, then has the installed emblem set fit the symbol's path into each
 * square. An empty list of boxes means there is nothing to paint on this side.
 */
#include "app/core/kit/kit_symbol_layer.h"

#include "app/core/kit/kit_emblems.h"
#include "app/core/kit/kit_shapes.h"

#include <QPainter>

#include <algorithm>

namespace qor {

namespace {
QRectF square(QPointF centre, double side) {
  return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}
}  // namespace

QList<QRectF> KitSymbolLayer::boxes(const KitSection& section, const QRectF& bounds, KitSide side) {
  // Scale and count are clamped here as well, so a section with out-of-range values still gives
  // usable boxes: a count of 0 draws one symbol, 20 draws eight.
  const double q = std::clamp(section.scale, 0.3, 1.5);
  const int n = std::clamp(section.instances, 1, 8);
  QList<QRectF> out;
  switch (section.placement) {
    case KitSymbolPlacement::centre:
      out.append(square(bounds.center(), 28.8 * q));
      break;
    case KitSymbolPlacement::chest:
      // Chest and back take their centre from a fixed slot and ignore bounds; on the other side
      // the list stays empty.
      if (side == KitSide::front) out.append(square(kitshape::chestSlot().center(), 15.36 * q));
      break;
    case KitSymbolPlacement::back:
      if (side == KitSide::back) out.append(square(kitshape::backSlot().center(), 21.12 * q));
      break;
    case KitSymbolPlacement::row:
      // Each symbol sits in the middle of an equal share of the width: with n = 3 and a width of
      // 90 the centres are 15, 45 and 75 from the left.
      for (int i = 0; i < n; ++i)
        out.append(
            square({bounds.left() + (i + 0.5) * bounds.width() / n, bounds.top() + bounds.height() / 2}, 17.28 * q));
      break;
    case KitSymbolPlacement::repeat:
      // The count applies to both directions, so n = 3 gives nine boxes, row by row.
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          out.append(
              square({bounds.left() + (j + 0.5) * bounds.width() / n, bounds.top() + (i + 0.5) * bounds.height() / n},
                     13.44 * q));
      break;
  }
  return out;
}

void KitSymbolLayer::paint(QPainter& p, const QPainterPath& region, const KitSection& section, KitSide side,
                           const QPainterPath& body, const QColor& colour, bool mirrored,
                           const std::optional<QColor>& outline) {
  const KitEmblems* emblems = KitEmblems::installed();
  if (!emblems || !section.symbol || !emblems->contains(*section.symbol)) return;
  const QList<QRectF> list = boxes(section, region.boundingRect(), side);
  if (list.isEmpty()) return;
  // Slot-based symbols are clipped to the whole body, since their slot need not lie inside the
  // section's own region.
  const bool fixed = section.placement == KitSymbolPlacement::chest || section.placement == KitSymbolPlacement::back;
  p.save();
  p.setClipPath(fixed ? body : region, Qt::IntersectClip);
  for (const QRectF& box : list) {
    auto path = emblems->pathIn(*section.symbol, box, mirrored);
    if (!path) continue;
    p.fillPath(*path, colour);
    if (outline) {
      // The pen grows with the box, so the outline keeps its proportion: a box 20 wide gets a pen
      // 1 wide, half of it on either side of the path.
      QPen pen(*outline, 0.05 * box.width());
      pen.setJoinStyle(Qt::RoundJoin);
      p.strokePath(*path, pen);
    }
  }
  p.restore();
}

}  // namespace qor
