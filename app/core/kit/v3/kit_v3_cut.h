#pragma once

#include "app/core/kit/kit_enums.h"

#include <QPainterPath>
#include <QPointF>

namespace qor {

// The cut of the jersey that generated kits are drawn on, in the design
// frame: 240 units wide, y downwards, symmetric about x = 120. Operations
// that take an arm read true as the left arm; the right one is its mirror.
class KitV3Cut {
 public:
  KitV3Cut() = delete;

  // The whole jersey outline; built once per side and the same object after.
  static const QPainterPath& silhouette(KitSide side);
  static QPainterPath collar(KitSide side);
  // The inside of the back of the neck, seen through the front opening.
  static QPainterPath collarInside();
  // 234 on the front, 240 on the back.
  static double hemY(KitSide side);
  static QPainterPath raglan(bool leftArm);
  // A band 15 units deep across the end of the sleeve: 6 beyond the cuff
  // line, 9 up the sleeve, reaching 8 past each end of it.
  static QPainterPath cuffBand(bool leftArm);
  static QPainterPath raglanSeam(bool leftArm);
  static QPainterPath sideSeam(bool leftArm, KitSide side);

  // The left-right mirror about the centre line.
  static QPointF mirrored(QPointF p) { return {240.0 - p.x(), p.y()}; }
  static QPainterPath mirrored(const QPainterPath& path);
};

}  // namespace qor
