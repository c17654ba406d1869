#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One person who runs a team: its owner, or a member holding a team role
// other than "rider". Roles are in rank order; the owner's start with "owner".
struct StaffMember {
  QString riderId;
  QString displayName;  // trimmed; "Unknown" without a usable profile name
  std::optional<QString> avatarUrl;
  QStringList roles;
  bool isOwner = false;

  QString primaryRole() const { return roles.isEmpty() ? QStringLiteral("staff") : roles.first(); }
  QStringList secondaryRoles() const { return roles.size() < 2 ? QStringList() : roles.mid(1); }

  bool operator==(const StaffMember&) const = default;
};

// A rider of the current roster to whom a role can be given.
struct RosterPick {
  QString name;
  QString riderId;

  bool operator==(const RosterPick&) const = default;
};

// One role given (`on`) or removed in a save of the roles editor.
struct RoleChange {
  QString role;
  bool on = true;

  bool operator==(const RoleChange&) const = default;
};

// Folds role rows ({"rider_id", "role", "riders": profile}) and the owner
// into one member a person, ordered: owners first, then by the rank of the
// primary role, then by name ignoring case. Rows without a rider id, with an
// empty role or with "rider" add nobody; a repeated role counts once.
QList<StaffMember> aggregateStaff(const std::optional<QString>& ownerId, const std::optional<QJsonObject>& ownerProfile,
                                  const QList<QJsonObject>& rows);

}  // namespace qor
