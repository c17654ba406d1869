#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qor {

// The five league roles, always in this order.
const QStringList& leagueRoleKeys();

// What a league-role edit changes: roles to take away and roles to add,
// each in the order of the five.
struct LeagueRoleDiff {
  QStringList remove;
  QStringList add;
  bool operator==(const LeagueRoleDiff&) const = default;
};

struct LeagueRoleWrite {
  bool on = false;
  QString role;
  bool operator==(const LeagueRoleWrite&) const = default;
};

// The league roles the editor may not change: "admin" unless an admin edits
// somebody else; "executive_staff" too on the editor's own account.
QSet<QString> lockedLeagueRoles(bool editingSelf, bool editorIsAdmin);

// The difference between the current and the chosen roles over the editable
// league roles only (locked roles and roles outside the five never change).
LeagueRoleDiff leagueRoleDiff(const QStringList& current, const QSet<QString>& locked, const QSet<QString>& chosen);

// The writes in the order they are applied: grants first, then removals.
QList<LeagueRoleWrite> leagueRoleWrites(const LeagueRoleDiff& diff);

}  // namespace qor
