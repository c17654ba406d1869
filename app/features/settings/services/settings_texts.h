#pragma once

#include "app/core/theme/qor_theme_mode.h"

#include <QString>

#include <optional>
#include <utility>

namespace qor {

inline constexpr int kFirstBirthYear = 1920;
inline constexpr int kLastBirthYear = 2015;

// The birth-year field read: the year (none when the trimmed text is empty,
// which clears it) or the refusal text.
std::pair<std::optional<int>, std::optional<QString>> parseBirthYear(const QString& text);

// The first refusal of a password change, or none. No field is trimmed: a
// trailing space belongs to the password.
std::optional<QString> changePasswordError(const QString& confirmation, const QString& current,
                                           const std::optional<QString>& email, const QString& next);

// The profile section's summary: "Loading", else the trimmed name and
// location joined by " · " (the empty ones left out).
QString profileSummary(bool loading, const QString& name, const QString& location);

// "Arctic accent · Dark".
QString appearanceSummary(const QString& accentLabel, QorThemeMode mode);

// The Zwift account section's summary.
QString zwiftSectionSummary(bool loading, std::optional<qint64> zwiftId);

}  // namespace qor
