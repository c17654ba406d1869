/*
 * Works out in memory which league-role writes an edit needs. The locked set and the chosen roles
 * go into a diff, and the diff then becomes one ordered list of grants and removals.
 */
#include "app/features/admin/services/league_role_edit.h"

namespace qor {

const QStringList& leagueRoleKeys() {
  static const QStringList keys{QStringLiteral("admin"), QStringLiteral("executive_staff"),
                                QStringLiteral("technical_staff"), QStringLiteral("design_staff"),
                                QStringLiteral("press")};
  return keys;
}

QSet<QString> lockedLeagueRoles(bool editingSelf, bool editorIsAdmin) {
  QSet<QString> locked;
  if (!editorIsAdmin || editingSelf) locked.insert(QStringLiteral("admin"));
  if (editingSelf) locked.insert(QStringLiteral("executive_staff"));
  return locked;
}

// With current {admin, press}, locked {admin} and chosen {design_staff}, the diff adds
// design_staff and removes press. The lock check comes first, so admin stays although it is not
// among the chosen.
LeagueRoleDiff leagueRoleDiff(const QStringList& current, const QSet<QString>& locked, const QSet<QString>& chosen) {
  LeagueRoleDiff diff;
  const QSet<QString> held(current.begin(), current.end());
  for (const QString& role : leagueRoleKeys()) {
    if (locked.contains(role)) continue;
    if (held.contains(role) && !chosen.contains(role)) diff.remove.append(role);
    if (chosen.contains(role) && !held.contains(role)) diff.add.append(role);
  }
  return diff;
}

QList<LeagueRoleWrite> leagueRoleWrites(const LeagueRoleDiff& diff) {
  QList<LeagueRoleWrite> writes;
  for (const QString& role : diff.add) writes.append({true, role});
  for (const QString& role : diff.remove) writes.append({false, role});
  return writes;
}

}  // namespace qor
