#pragma once

#include "app/core/lineups/availability_matrix.h"

#include <QHash>
#include <QString>

namespace qor {

enum class RosterAvailabilityTone { ok, maybe, out };

// A rider's next-stage chip: its text and tone.
struct RosterAvailability {
  QString label;
  RosterAvailabilityTone tone = RosterAvailabilityTone::ok;
  bool operator==(const RosterAvailability&) const = default;
};

// The chips of the team's availability matrix, by rider id. The matrix's
// first stage is the next one; its effective answer, unless unknown, wins
// over the rider's condition.
QHash<QString, RosterAvailability> rosterAvailabilityFrom(const AvailabilityMatrix& matrix);

}  // namespace qor
