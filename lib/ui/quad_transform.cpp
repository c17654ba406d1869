#include "lib/ui/quad_transform.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace qor {

std::optional<QTransform> quadTransform(QSizeF size, const std::array<QPointF, 4>& quad) {
  if (!(size.width() > 0) || !(size.height() > 0)) return std::nullopt;
  const QPolygonF from(
      {QPointF(0, 0), QPointF(size.width(), 0), QPointF(size.width(), size.height()), QPointF(0, size.height())});
  const QPolygonF to({quad[0], quad[1], quad[2], quad[3]});
  QTransform transform;
  if (!QTransform::quadToQuad(from, to, transform)) return std::nullopt;
  return transform;
}

std::array<double, 3> linearTint(const QColor& colour, double floor) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const std::array<double, 3> c{linear(colour.redF()), linear(colour.greenF()), linear(colour.blueF())};
  const double m = std::max({c[0], c[1], c[2]});
  if (m <= 0.0001) return {1, 1, 1};
  return {c[0] / m * (1 - floor) + floor, c[1] / m * (1 - floor) + floor, c[2] / m * (1 - floor) + floor};
}

}  // namespace qor
