#pragma once

#include <QString>

#include <optional>

namespace qor {

// How close a team's committed salary is to its division's cap.
enum class CapPressureBand { safe, tight, over };

struct CapStatus {
  CapPressureBand band = CapPressureBand::safe;
  // Committed salary over the cap; 0 when there is no usable (positive) cap.
  double ratio = 0;

  bool operator==(const CapStatus&) const = default;
};

// The one rule of "over the cap", which every view of the cap shares (the
// meter's band, the finances card's "OVER"): salary above 0 committed under a
// cap of 0 or below is over; nothing committed (0 or below) never is; no cap
// at all never is; otherwise over when committed exceeds the cap.
bool capExceeded(std::optional<qint64> cap, qint64 committed);

// The band: over by capExceeded; otherwise tight from 80 % of a positive cap
// (committed equal to the cap is tight), else safe.
CapStatus capPressure(std::optional<qint64> cap, qint64 committed);

// "Safe", "Tight", "Over cap".
QString capBandText(CapPressureBand band);

}  // namespace qor
