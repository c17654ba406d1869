#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QColor>

#include <optional>

namespace qor {

// The colour of an availability answer wherever a board or matrix shows it:
// success for yes, legible warning for maybe, error when the rider cannot
// race, muted for no answer.
QColor availabilityColor(std::optional<StageAvailability> answer);

}  // namespace qor
