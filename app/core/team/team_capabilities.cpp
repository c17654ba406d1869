/*
 * Serves the fixed capability and role lists from function-local statics, built on the first call
 * and then shared by reference. The staff list is derived from the full list and the staff set
 * from the staff list, so a key added to allCapabilityKeys() reaches both.
 */
#include "app/core/team/team_capabilities.h"

namespace qor {

const QStringList& fullStaffCapabilities() {
  // Every key but the jersey numbers, which only the team's own staff may set.
  static const QStringList keys = [] {
    // Works on a copy, so the shared full list keeps all 23 keys and this one ends with 22.
    QStringList all = allCapabilityKeys();
    all.removeAll(Capability::rosterNumbers);
    return all;
  }();
  return keys;
}

const QSet<QString>& fullStaffCapabilitySet() {
  // Both calls return the same static list, which makes the two iterators a valid pair.
  static const QSet<QString> keys(fullStaffCapabilities().begin(), fullStaffCapabilities().end());
  return keys;
}

const QStringList& allCapabilityKeys() {
  using namespace Capability;
  static const QStringList keys = {
      rolesAssign,      rolesAssignManager, planEdit,         commsStaff,      squadPlan,         objectiveRaceSet,
      weekdayEnterFree, applicationsReview, eventsManage,     lineupEdit,      lineupSubmit,      availabilityViewTeam,
      rosterRelease,    teamMessage,        developmentNotes, zrlLineup,       conditionEdit,     trainingView,
      rosterInvite,     rosterNumbers,      availabilityOwn,  raceRoleReadOwn, planReadPublished,
  };
  return keys;
}

const QStringList& leagueStaffRoles() {
  static const QStringList roles = {
      QStringLiteral("admin"),        QStringLiteral("executive_staff"), QStringLiteral("technical_staff"),
      QStringLiteral("design_staff"), QStringLiteral("press"),           QStringLiteral("division_lead"),
      QStringLiteral("support"),
  };
  return roles;
}

// An exact, case-sensitive match; both names are also in leagueStaffRoles(), so an admin role
// counts as a staff role too.
bool isLeagueAdminRole(const QString& role) {
  return role == QLatin1String("admin") || role == QLatin1String("executive_staff");
}

}  // namespace qor
