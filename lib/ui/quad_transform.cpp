#include "lib/ui/quad_transform.h"


#include <algorithm>
#include <cmath>

namespace qor {

namespace {

bool allFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace


QuadMatrix quadTransform(QSizeF size, const std::array<QPointF, 4>& quad) {
  const double x0 = quad[0].x(), y0 = quad[0].y();
  const double x1 = quad[1].x(), y1 = quad[1].y();
  const double x2 = quad[2].x(), y2 = quad[2].y();
  const double x3 = quad[3].x(), y3 = quad[3].y();
  const double sx = x0 - x1 + x2 - x3;
  const double sy = y0 - y1 + y2 - y3;

  // The parallelogram form: affine, spanned by the first, second and fourth corners.
  double g = 0, h = 0;
  double a = x1 - x0, b = x3 - x0, d = y1 - y0, e = y3 - y0;
  if (!(std::abs(sx) < 1e-9 && std::abs(sy) < 1e-9)) {
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double den = dx1 * dy2 - dx2 * dy1;
    if (std::abs(den) > 1e-12) {
      const double pg = (sx * dy2 - dx2 * sy) / den;
      const double ph = (dx1 * sy - sx * dy1) / den;
      const double pa = x1 - x0 + pg * x1, pb = x3 - x0 + ph * x3;
      const double pd = y1 - y0 + pg * y1, pe = y3 - y0 + ph * y3;
      // The homogeneous coordinate at the unit square's corners: a quad
      // that is not convex sends a corner (or a part of the content) to
      // infinity or behind the eye, where it is 0 or below.
      const bool inFront = 1 + pg > 1e-9 && 1 + ph > 1e-9 && 1 + pg + ph > 1e-9;
      if (inFront && allFinite({pg, ph, pa, pb, pd, pe})) {
        g = pg, h = ph, a = pa, b = pb, d = pd, e = pe;
      }
    }
  }
  const double w = size.width(), hh = size.height();
  const double sw = (w > 0 && std::isfinite(w)) ? 1.0 / w : 0.0;
  const double sh = (hh > 0 && std::isfinite(hh)) ? 1.0 / hh : 0.0;
  // The unit-square matrix, its first two columns scaled by 1 / size.
  return QuadMatrix{a * sw, d * sw, 0, g * sw, b * sh, e * sh, 0, h * sh, 0, 0, 1, 0, x0, y0, 0, 1};
}

QPointF mapPoint(const QuadMatrix& m, QPointF p) {
  const double x = p.x(), y = p.y();
  const double w = m[3] * x + m[7] * y + m[15];
  return QPointF((m[0] * x + m[4] * y + m[12]) / w, (m[1] * x + m[5] * y + m[13]) / w);
}

QTransform toTransform(const QuadMatrix& m) {
  return QTransform(m[0], m[1], m[3], m[4], m[5], m[7], m[12], m[13], m[15]);
}

std::optional<QTransform> quadPainterTransform(QSizeF size, const std::array<QPointF, 4>& quad) {
  if (!(size.width() > 0) || !(size.height() > 0)) return std::nullopt;
  const QTransform transform = toTransform(quadTransform(size, quad));
  // A quad with no area (folded onto a line) leaves nothing to paint.
  if (!transform.isInvertible()) return std::nullopt;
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
