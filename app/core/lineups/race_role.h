#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// A rider's job in one race: chosen per rider with the line-up, the key of the
// race plan's role instructions, shown on race day. The declaration order is
// the order in which roles are listed, written and looked up.
enum class RaceRole { leader, sprinter, climber, rouleur, domestique, breakaway, free, roadCaptain };

// Every role in declaration order.
const QList<RaceRole>& allRaceRoles();

// The stored key ("leader", "road_captain", ...): the only form that leaves the client.
QString raceRoleKey(RaceRole role);
// The shown label ("Leader", "Free role", "Road captain", ...).
QString raceRoleLabel(RaceRole role);

// The role whose stored key equals the value exactly (case-sensitive); none
// for another text and for anything that is not a text.
std::optional<RaceRole> raceRoleTryParse(const QJsonValue& value);
// As raceRoleTryParse for a text.
std::optional<RaceRole> raceRoleFromName(const QString& name);

}  // namespace qor
