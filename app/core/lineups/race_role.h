#pragma once

#include <QString>

#include <optional>

namespace qor {

// A rider's job in a race, as a line-up selection carries it.
enum class RaceRole { leader, sprinter, climber, rouleur, domestique, breakaway, free, roadCaptain };

// The stored name ("leader", "road_captain", ...); none for anything else.
std::optional<RaceRole> raceRoleFromName(const QString& name);
QString raceRoleLabel(RaceRole role);
// The stored name: "leader", ..., "road_captain".
QString raceRoleKey(RaceRole role);
// The eight roles in their declared order.
inline constexpr RaceRole kRaceRoles[] = {RaceRole::leader,     RaceRole::sprinter,  RaceRole::climber,
                                          RaceRole::rouleur,    RaceRole::domestique, RaceRole::breakaway,
                                          RaceRole::free,       RaceRole::roadCaptain};

}  // namespace qor
