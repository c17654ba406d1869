#include "lib/ui/motion/cubic_bezier.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// One coordinate of the curve at parameter t, with end points 0 and 1.
double coordinate(double t, double p1, double p2) {
  const double u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double slope(double t, double p1, double p2) {
  const double u = 1 - t;
  return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace

double CubicBezier::operator()(double x) const {
  if (!(x > 0)) return 0;
  if (x >= 1) return 1;
  if (x1_ == y1_ && x2_ == y2_) return x;
  constexpr double kEpsilon = 1e-7;
  // Newton's method from the linear guess converges in a few steps for the
  // usual curves; where the slope flattens, bisection takes over. The x of
  // the curve is monotonic in t because both x control points lie in 0..1.
  double t = x;
  for (int i = 0; i < 8; ++i) {
    const double error = coordinate(t, x1_, x2_) - x;
    if (std::abs(error) < kEpsilon) return coordinate(t, y1_, y2_);
    const double d = slope(t, x1_, x2_);
    if (std::abs(d) < 1e-6) break;
    t = std::clamp(t - error / d, 0.0, 1.0);
  }
  double lo = 0, hi = 1;
  t = x;
  while (hi - lo > kEpsilon) {
    const double value = coordinate(t, x1_, x2_);
    if (std::abs(value - x) < kEpsilon) break;
    (value < x ? lo : hi) = t;
    t = (lo + hi) / 2;
  }
  return coordinate(t, y1_, y2_);
}

}  // namespace qor
