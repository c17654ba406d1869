#pragma once

#include "app/core/lineups/stage_lineup_api.h"

#include <QColor>
#include <QString>

#include <optional>

namespace qor {

// How the availability views show an answer: its label ("I'm in", "Maybe",
// "Out", "Injured", "Unavailable", "No answer"), its colour in the active
// palette (success, warning, error for the three refusals, muted for no
// answer; views draw it through QorColors::legible on the card) and its
// outlined Material icon.
QString availabilityLabel(StageAvailability answer);
QColor availabilityColor(StageAvailability answer);
char16_t availabilityIcon(StageAvailability answer);

// The answer whose wire word is `wire`; unknown for any other value.
StageAvailability availabilityOrUnknown(const QString& wire);

// The label of a condition word the staff stored: "Available", "Doubtful",
// "Unavailable", "Injured"; "Not recorded" for any other word or none.
QString conditionLabel(const std::optional<QString>& condition);

// The condition words the condition sheet offers, in its order.
inline constexpr const char* kConditionWords[] = {"available", "doubtful", "unavailable", "injured"};

}  // namespace qor
