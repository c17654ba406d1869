/*
 * Turns doubles into whole-number text, rounding first and taking the sign from the rounded value,
 * so that -0.4 gives "0" without a sign.
 */
#include "app/core/widgets/motion/qor_number_format.h"

#include <cmath>

namespace qor {

long long qorRoundHalfAway(double x) {
  return std::llround(x);  // std::llround rounds halves away from zero
}

QString qorFormatWhole(double x) {
  return QString::number(qorRoundHalfAway(x));
}

QString qorSignedWhole(double x) {
  const long long n = qorRoundHalfAway(x);
  if (n > 0) return QStringLiteral("+") + QString::number(n);
  if (n < 0) return QStringLiteral("\u2212") + QString::number(-n);
  return QStringLiteral("0");
}

}  // namespace qor
