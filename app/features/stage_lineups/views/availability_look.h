#pragma once

#include "app/core/lineups/stage_lineup_api.h"

#include <QString>

#include <optional>

namespace qor {

// The outlined Material icon of an answer, wherever the availability views
// draw one (labels: stageAvailabilityLabel; colours: availabilityColor).
char16_t availabilityIcon(StageAvailability answer);

// The label of a condition word the staff stored: "Available", "Doubtful",
// "Unavailable", "Injured"; "Not recorded" for any other word or none.
QString conditionLabel(const std::optional<QString>& condition);

// The condition words the condition sheet offers, in its order.
inline constexpr const char* kConditionWords[] = {"available", "doubtful", "unavailable", "injured"};

}  // namespace qor
