#pragma once

#include <QPointF>
#include <QPolygonF>

#include <cstddef>

namespace qor {

// The outline of a polyline stroked `width` wide, as one polygon to fill
// with the winding rule: each point moved half the width to either side
// along the bisector of its two segments (mitred), with round ends when
// `roundStart` and `roundEnd`, else flat ones. One polygon fill costs a fraction of what
// QPainter's stroker does with the same line, and the road's edges bend
// gently enough for mitred joins.
QPolygonF strokeOutline(const QPointF* line, size_t count, double width, bool roundStart, bool roundEnd);

}  // namespace qor
