#pragma once

#include "lib/ui/motion/cubic_bezier.h"

#include <algorithm>

namespace qor::broadcast {

// The easing curves the broadcast scenes share, as exact functions.
inline double outCubic(double x) {
  x = std::clamp(x, 0.0, 1.0);
  const double u = 1 - x;
  return 1 - u * u * u;
}
inline double inCubic(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * x;
}
inline double inOutCubic(double x) {
  x = std::clamp(x, 0.0, 1.0);
  if (x < 0.5) return 4 * x * x * x;
  const double u = -2 * x + 2;
  return 1 - u * u * u / 2;
}

// The progress of a window of a scene's time line: the curve over
// (t − start) / length, clamped to 0..1.
template <class Curve>
double windowProgress(double tMs, double startMs, double lengthMs, Curve curve) {
  if (lengthMs <= 0) return tMs >= startMs ? 1.0 : 0.0;
  return curve(std::clamp((tMs - startMs) / lengthMs, 0.0, 1.0));
}

}  // namespace qor::broadcast
