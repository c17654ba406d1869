#pragma once

#include "app/core/team/capability_map.h"

#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// Who the signed-in user is in the league, which team the app works for and
// what the user may do for each team. An immutable value: every change makes
// a new one (TeamContextService publishes them).
struct TeamContext {
  QString riderId;                       // the signed-in auth user
  std::optional<QString> teamId;         // the own team, or the team viewed as
  std::optional<QString> keptOwnTeamId;  // the own team, set aside while viewing as another
  QString displayName;
  std::optional<QString> avatarUrl;
  bool isTeamStaff = false;  // holds a staff capability for teamId; always true while viewing as a team
  bool isLeagueStaff = false;
  CapabilityMap capabilitiesByTeam;
  bool capabilitiesLoaded = false;  // the capability answer arrived in the load that built this value
  QSet<QString> leagueRoles;
  std::optional<bool> keptOwnIsTeamStaff;
  bool isLeagueAdmin = false;
  std::optional<QString> viewAsTeamId;
  std::optional<QString> viewAsTeamName;
  // The team could not be read this time: teamId is the last one known for
  // the user (none when none was), not an answer. Nothing may read a change
  // of team, nor "no team", from it.
  bool teamReadFailed = false;

  // The keys held for the team; empty for none or an unknown team.
  QSet<QString> capabilitiesFor(const std::optional<QString>& teamId) const;
  QSet<QString> capabilities() const { return capabilitiesFor(teamId); }
  bool can(const QString& key) const { return capabilities().contains(key); }
  // Every staff key for a league admin viewing the given team; else capabilitiesFor.
  QSet<QString> viewCapabilitiesFor(const std::optional<QString>& teamId) const;

  std::optional<QString> ownTeamId() const { return viewAsTeamId ? keptOwnTeamId : teamId; }
  bool isAdminViewing() const { return viewAsTeamId.has_value() && isLeagueAdmin; }

  // Works for the given team as its staff, with the own team set aside.
  TeamContext viewAs(const QString& teamId, const QString& teamName) const;
  // Back to the own team and staff flag.
  TeamContext clearViewAs() const;

  // The league flags of a set of league-scope roles.
  static bool holdsLeagueStaffRole(const QSet<QString>& roles);
  static bool holdsLeagueAdminRole(const QSet<QString>& roles);

  bool operator==(const TeamContext&) const = default;
};

}  // namespace qor
