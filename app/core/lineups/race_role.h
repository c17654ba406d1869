#pragma once

#include <QString>

#include <optional>

namespace qor {

// A rider's job in a race, as a line-up selection carries it.
enum class RaceRole { leader, sprinter, climber, rouleur, domestique, breakaway, free, roadCaptain };

// The stored name ("leader", "road_captain", ...); none for anything else.
std::optional<RaceRole> raceRoleFromName(const QString& name);
QString raceRoleLabel(RaceRole role);

}  // namespace qor
