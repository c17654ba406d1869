/*
 * Answers what the user may do for a team and switches a context between the own team and a team
 * viewed as. Both switches copy the value and change the copy, so the context they are called on
 * stays as it was. The capability map is carried over untouched by a switch.
 */
#include "app/core/team/team_context.h"

#include "app/core/team/team_capabilities.h"

#include <algorithm>

namespace qor {

QSet<QString> TeamContext::capabilitiesFor(const std::optional<QString>& team) const {
  if (!team) return {};
  return capabilitiesByTeam.value(*team);
}

QSet<QString> TeamContext::viewCapabilitiesFor(const std::optional<QString>& team) const {
  // The first test matters: with no team viewed, an absent team would equal the absent
  // viewAsTeamId.
  if (viewAsTeamId && isLeagueAdmin && team == viewAsTeamId) return fullStaffCapabilitySet();
  return capabilitiesFor(team);
}

TeamContext TeamContext::viewAs(const QString& team, const QString& teamName) const {
  TeamContext next = *this;
  // Goes through ownTeamId() so that going from one view to another keeps the real own team: own
  // A, view B, then view C still sets A aside, not B.
  next.keptOwnTeamId = ownTeamId();
  next.keptOwnIsTeamStaff = keptOwnIsTeamStaff ? *keptOwnIsTeamStaff : isTeamStaff;
  next.teamId = team;
  next.viewAsTeamId = team;
  next.viewAsTeamName = teamName;
  next.isTeamStaff = true;
  return next;
}

TeamContext TeamContext::clearViewAs() const {
  TeamContext next = *this;
  next.teamId = keptOwnTeamId ? keptOwnTeamId : teamId;
  next.isTeamStaff = keptOwnIsTeamStaff ? *keptOwnIsTeamStaff : isTeamStaff;
  next.viewAsTeamId.reset();
  next.viewAsTeamName.reset();
  next.keptOwnIsTeamStaff.reset();
  next.keptOwnTeamId = next.teamId;
  return next;
}

bool TeamContext::holdsLeagueStaffRole(const QSet<QString>& roles) {
  const auto& staff = leagueStaffRoles();
  return std::any_of(roles.begin(), roles.end(), [&](const QString& role) { return staff.contains(role); });
}

bool TeamContext::holdsLeagueAdminRole(const QSet<QString>& roles) {
  return std::any_of(roles.begin(), roles.end(), [](const QString& role) { return isLeagueAdminRole(role); });
}

}  // namespace qor
