/*
 * Rates committed salary against a cap; capPressure asks capExceeded first, so the band and the
 * plain over-or-not answer can't disagree.
 */
#include "app/core/economy/cap_pressure.h"

namespace qor {

bool capExceeded(std::optional<qint64> cap, qint64 committed) {
  if (!cap || committed <= 0) return false;
  return *cap <= 0 || committed > *cap;
}

CapStatus capPressure(std::optional<qint64> cap, qint64 committed) {
  const bool usable = cap && *cap > 0;
  const double ratio = usable ? double(committed) / double(*cap) : 0;
  // A cap of 0 with salary committed is over although its ratio is 0, so the ratio alone doesn't
  // give the band. With a cap of 1000, 799 is safe, 800 and 1000 are tight, and 1001 is over.
  if (capExceeded(cap, committed)) return {CapPressureBand::over, ratio};
  if (usable && ratio >= 0.8) return {CapPressureBand::tight, ratio};
  return {CapPressureBand::safe, ratio};
}

QString capBandText(CapPressureBand band) {
  switch (band) {
    case CapPressureBand::safe:
      return QStringLiteral("Safe");
    case CapPressureBand::tight:
      return QStringLiteral("Tight");
    case CapPressureBand::over:
      return QStringLiteral("Over cap");
  }
  return {};
}

}  // namespace qor
