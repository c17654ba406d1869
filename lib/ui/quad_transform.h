#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <array>
#include <optional>

namespace qor {

// The projective transform that carries the rectangle (0, 0)-size onto the
// four view points (top-left, top-right, bottom-right, bottom-left): how the
// road film lands in the windscreen and a screen's view on its quad. None
// for an empty size or a quad that folds onto a line.
std::optional<QTransform> quadTransform(QSizeF size, const std::array<QPointF, 4>& quad);

// A colour as a light tint: in linear light, scaled so its brightest channel
// is 1 and lifted so none is below `floor`; (1, 1, 1) for black.
std::array<double, 3> linearTint(const QColor& colour, double floor = 0.18);

}  // namespace qor
