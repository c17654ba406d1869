#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What a team asks of the riders it recruits; each member's database key is its name.
enum class TeamRequirement {
  headset,
  microphone,
  qor_comms,
  timezone_eu,
  timezone_na,
  timezone_asia,
  min_availability_2,
  min_availability_3,
  min_availability_5,
  zwift_membership,
};

const QList<TeamRequirement>& allTeamRequirements();
QString teamRequirementKey(TeamRequirement requirement);
// The member whose key equals the text; none for an unknown key.
std::optional<TeamRequirement> teamRequirementFromKey(const QString& key);
// The known keys among the text elements of a list, in order; anything that
// is not a list gives an empty list.
QList<TeamRequirement> teamRequirementsFromJson(const QJsonValue& value);

}  // namespace qor
