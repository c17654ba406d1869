#pragma once

#include "lib/base/checked_number.h"

#include <QtGlobal>

#include <cmath>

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
  return truncateChecked<qint64>(std::round(value), OutOfRange::saturate).value_or(0);
}

}  // namespace qor
