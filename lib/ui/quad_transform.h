#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <array>
#include <optional>

namespace qor {

// A projective 4 x 4 matrix for 2D drawing, stored column by column: index k
// holds row k % 4 of column k / 4; a point (x, y) is taken as (x, y, 0, 1).
using QuadMatrix = std::array<double, 16>;

// The matrix that sends the rectangle (0, 0)-size onto the quad (top-left,
// top-right, bottom-right, bottom-left): (0, 0) to the first corner, (w, 0)
// to the second, (w, h) to the third, (0, h) to the fourth, lines to lines.
//
// A quad whose perspective has no solution or sends part of the content to
// infinity (three corners on a line, a corner on another, a quad folded
// onto a line or not convex) takes the parallelogram
// form spanned by its first, second and fourth corners, so the matrix stays
// finite and content lands on the quad's first edges instead of at infinity.
// A size that is not positive maps to the first corner along that axis.
QuadMatrix quadTransform(QSizeF size, const std::array<QPointF, 4>& quad);

// The point through the matrix, divided by its homogeneous coordinate.
QPointF mapPoint(const QuadMatrix& m, QPointF p);

// The same mapping as a QTransform, for a painter (z dropped).
QTransform toTransform(const QuadMatrix& m);

// The same as a painter's transform; none for an empty size or a quad
// without area, which leaves nothing to paint.
std::optional<QTransform> quadPainterTransform(QSizeF size, const std::array<QPointF, 4>& quad);

// A colour as a light tint: in linear light, scaled so its brightest channel
// is 1 and lifted so none is below `floor`; (1, 1, 1) for black.
std::array<double, 3> linearTint(const QColor& colour, double floor = 0.18);

}  // namespace qor
