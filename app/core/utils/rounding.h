#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace qor {

// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3), the league's one
// rounding rule for shown numbers. Qt's qRound rounds -2.5 to -2, so it is
// never used for league numbers.
inline double roundHalfAwayFromZero(double value) {
  return std::round(value);
}

// The same rounding into an integer. NaN gives 0; values beyond the integer
// range saturate instead of overflowing.
inline qint64 roundHalfAwayFromZeroToInt(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::round(value);
  // 2^63 is exactly representable; anything at or above it does not fit.
  constexpr double limit = 9223372036854775808.0;
  if (r >= limit) return std::numeric_limits<qint64>::max();
  if (r < -limit) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(r);
}

}  // namespace qor
