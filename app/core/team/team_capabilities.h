#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace qor {

// The capability keys the backend grants per team ("fn_my_capabilities").
// Keys are opaque texts; this is the one list of them the client knows.
namespace Capability {
inline const QString rolesAssign = QStringLiteral("roles.assign");
inline const QString rolesAssignManager = QStringLiteral("roles.assign_manager");
inline const QString planEdit = QStringLiteral("plan.edit");
inline const QString commsStaff = QStringLiteral("comms.staff");
inline const QString squadPlan = QStringLiteral("squad.plan");
inline const QString objectiveRaceSet = QStringLiteral("objective.race.set");
inline const QString weekdayEnterFree = QStringLiteral("weekday.enter_free");
inline const QString applicationsReview = QStringLiteral("applications.review");
inline const QString eventsManage = QStringLiteral("events.manage");
inline const QString lineupEdit = QStringLiteral("lineup.edit");
inline const QString lineupSubmit = QStringLiteral("lineup.submit");
inline const QString availabilityViewTeam = QStringLiteral("availability.view_team");
inline const QString rosterRelease = QStringLiteral("roster.release");
inline const QString teamMessage = QStringLiteral("team.message");
inline const QString developmentNotes = QStringLiteral("development.notes");
inline const QString zrlLineup = QStringLiteral("zrl.lineup");
inline const QString conditionEdit = QStringLiteral("condition.edit");
inline const QString trainingView = QStringLiteral("training.view");
inline const QString rosterInvite = QStringLiteral("roster.invite");
inline const QString rosterNumbers = QStringLiteral("roster.numbers");
// Rider-level keys: every rider holds them and they never make a user staff.
inline const QString availabilityOwn = QStringLiteral("availability.own");
inline const QString raceRoleReadOwn = QStringLiteral("race_role.read_own");
inline const QString planReadPublished = QStringLiteral("plan.read_published");
}  // namespace Capability

// Every key above, in the order of the list.
const QStringList& allCapabilityKeys();

// What a league admin holds while viewing as a team: 22 keys, in this order.
const QStringList& fullStaffCapabilities();
const QSet<QString>& fullStaffCapabilitySet();

// The league-scope roles that make a user league staff.
const QStringList& leagueStaffRoles();
// The league-scope roles that make a user a league admin.
bool isLeagueAdminRole(const QString& role);

}  // namespace qor
