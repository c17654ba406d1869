#pragma once

#include "app/core/team_identity/crest/crest_spec.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The outlines, fields and charge boxes of the twelve crest shapes, at any
// size: every number is a fraction of the width, the height or the shorter
// side, so outlines stretch with the rectangle while charges stay square.
// Paths and boxes are in a rectangle whose top-left corner is the origin.
namespace qor {

QPainterPath crestShapePath(CrestShape shape, QSizeF size);
// Where the field colour, the split and the charges go: the outline, or for
// the roundel the disc inside its ring.
QPainterPath crestFieldPath(CrestShape shape, QSizeF size);
// The square box of the charges; smaller and higher with the ribbon on.
QRectF crestEmblemBox(CrestShape shape, QSizeF size, bool ribbon);

struct CrestChargeBoxes {
  QRectF first;
  std::optional<QRectF> second;  // none for a single charge
};
CrestChargeBoxes crestChargeBoxes(CrestArrangement arrangement, const QRectF& emblemBox);

}  // namespace qor
