#include "app/core/widgets/motion/stroke_outline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qor {

QPolygonF strokeOutline(const QPointF* line, size_t count, double width, bool roundStart, bool roundEnd) {
  QPolygonF out;
  if (count < 2) return out;
  const double half = width / 2;
  auto unitNormal = [](QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    return len > 0 ? QPointF(-d.y() / len, d.x() / len) : QPointF(0, 0);
  };
  std::vector<QPointF> offsets(count);
  for (size_t i = 0; i < count; ++i) {
    const QPointF before = i > 0 ? unitNormal(line[i - 1], line[i]) : unitNormal(line[0], line[1]);
    const QPointF after = i + 1 < count ? unitNormal(line[i], line[i + 1]) : before;
    QPointF n = before + after;
    const double len = std::hypot(n.x(), n.y());
    n = len > 0 ? n / len : before;
    // The mitre grows as the bend sharpens, up to a ninth more than the half
    // width (a bend of about 50 degrees); a sharper one is cut short there.
    const double cosHalf = std::max(0.9, n.x() * after.x() + n.y() * after.y());
    offsets[i] = n * (half / cosHalf);
  }
  constexpr int kCapSteps = 6;
  auto cap = [&](QPointF centre, QPointF normal) {
    // Half a circle from +normal round to -normal, bulging away from the line.
    for (int k = 1; k < kCapSteps; ++k) {
      const double a = M_PI * k / kCapSteps;
      const QPointF along(normal.y(), -normal.x());
      out << centre + (normal * std::cos(a) + along * std::sin(a)) * half;
    }
  };
  out.reserve(qsizetype(2 * count + 2 * kCapSteps));
  for (size_t i = 0; i < count; ++i) out << line[i] + offsets[i];
  if (roundEnd) cap(line[count - 1], unitNormal(line[count - 2], line[count - 1]));
  for (size_t i = count; i-- > 0;) out << line[i] - offsets[i];
  if (roundStart) cap(line[0], -unitNormal(line[0], line[1]));
  return out;
}

}  // namespace qor
