#pragma once

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One staff role of a team, as stored in "rider_roles".
struct TeamRoleDef {
  QString key;               // stored role key
  QString label;             // shown text
  QString assignCapability;  // capability a user needs to assign this role

  bool operator==(const TeamRoleDef&) const = default;
};

// The six team roles in seniority order: index 0 is the most senior.
const QList<TeamRoleDef>& teamRoleDefs();

// Capability keys that every rider holds; they never make a user staff.
const QStringList& riderOnlyCapabilities();

// Trimmed and lower-cased role key when it is one of the six ("ds" stands for
// "directeur_sportif"); nothing for blank, "rider" and unknown texts.
std::optional<QString> normalizeTeamRole(const QString& role);

// The seniority index of the role; 6 (after every known role) when unknown.
int teamRoleRank(const QString& role);

// The most senior known role; on equal rank the earlier entry; nothing when none is known.
std::optional<QString> seniorTeamRole(const QStringList& roles);

// The label of a known role; "Rider" for blank and "rider"; any other key in
// title case with "_" as blanks ("team_doctor" -> "Team Doctor").
QString teamRoleLabel(const QString& role);

// The team's role keys per rider, from "rider_roles" rows: only rows of
// scope "team" for this team, each known role once, most senior first.
struct TeamRolesByRider {
  QStringList riderIds;               // in the order of each rider's first row
  QHash<QString, QStringList> roles;  // rider id -> role keys

  QStringList rolesOf(const QString& riderId) const { return roles.value(riderId); }
  bool isEmpty() const { return riderIds.isEmpty(); }
};
TeamRolesByRider teamRolesByRider(const QJsonArray& rows, const QString& teamId);

// Whether the capability set holds any key that is not rider-only.
bool hasStaffCapability(const QSet<QString>& capabilities);
bool hasStaffCapability(const QStringList& capabilities);

}  // namespace qor
