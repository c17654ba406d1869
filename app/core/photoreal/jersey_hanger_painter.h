#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace qor {

// The drawn clothes hanger of a flat jersey: a grey wire hook and a wooden
// bar in the top part of the jersey box (w x h). Strokes only, round caps.
// It has no inputs: a new one paints the same, so it never repaints.
struct HangerPainter {
  void paint(QPainter& p, const QSizeF& box) const;

  // The hook's path: up from (0.5 w, 0.235 h), then two small arcs.
  static QPainterPath hookPath(const QSizeF& box);
  static QPainterPath barPath(const QSizeF& box);
};

// Appends to `path` the smaller circular arc of `radius` from its current
// point to `to`, turning counter-clockwise on screen (a radius too short
// for the chord is grown to half of it).
void arcToPoint(QPainterPath& path, const QPointF& to, double radius);

}  // namespace qor
