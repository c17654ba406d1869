#pragma once

#include <QString>

#include <optional>

namespace qor {

// The stored status of a season ("seasons"."status").
enum class SeasonStatus { registration, preSeason, active, transferWindow, completed, archived, paused, unknown };

// "registration", "pre_season", "active", "transfer_window", "completed",
// "archived", "paused"; anything else, none included, is unknown.
SeasonStatus seasonStatusFromString(const std::optional<QString>& text);
// The stored text of a status; nothing for unknown.
std::optional<QString> seasonStatusKey(SeasonStatus status);

}  // namespace qor
