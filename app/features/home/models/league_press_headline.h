#pragma once

#include <QString>

#include <optional>

namespace qor {

// The press line's headline about the user's team after the latest
// completed stage; none without a place of at least 1 or a team name, and
// before the first stage of a season that is not final.
std::optional<QString> pressHeadline(bool final, std::optional<qint64> position, qint64 points,
                                     std::optional<qint64> previousPosition, const std::optional<QString>& seasonName,
                                     qint64 completedStages, const QString& teamName);

}  // namespace qor
