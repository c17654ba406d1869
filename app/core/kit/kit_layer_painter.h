#pragma once

#include "app/core/kit/kit_rendition.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace qor {

// Painting of layered kits: sections over partition regions, patterns and
// symbols, then sleeves, sides, collar and cuffs. Also the soft outline of
// layered kits, the shading of every flat kit, and the two colour questions
// the logo and sponsor layers ask of a layered design.
class KitLayerPainter {
 public:
  // The rendition must have layers. Paints no shading, sponsors or logos.
  static void paint(QPainter& p, const KitRendition& r, KitSide side, bool shaded);
  static void shade(QPainter& p, KitSide side, const QPainterPath& body, const QPainterPath& torso);
  static QPainterPath softBody(KitSide side);
  static QPainterPath softTorso(KitSide side);
  static QPainterPath sidePanels();
  static QList<QPainterPath> cuffPaths();
  // The colour of the layered design at a point of the side's picture.
  static QColor colorAt(const KitRendition& r, KitSide side, QPointF point);
  // The plate to put behind a mark in the rectangle, none when it can stand on the design.
  static std::optional<QColor> logoPlate(const KitRendition& r, KitSide side, const QRectF& rect, bool sleeve);
  // A soft drop shadow under a path (elevation 3).
  static void dropShadow(QPainter& p, const QPainterPath& path);
};

}  // namespace qor
