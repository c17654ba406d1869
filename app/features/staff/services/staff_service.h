#pragma once

#include "app/features/staff/models/staff_member.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// A team's staff and the writes of their roles. Holds no state; every
// backend failure reaches the caller.
class StaffService {
 public:
  static StaffService& instance();

  // The owner ("teams"), the team's role rows ("rider_roles") and the
  // profiles of everyone named ("riders"), folded by aggregateStaff.
  QCoro::Task<QList<StaffMember>> fetchTeamStaff(QString teamId);
  // The riders of the current roster, ordered by name ignoring case.
  QCoro::Task<QList<RosterPick>> fetchRoster(QString teamId);
  // True when the server says something changed.
  QCoro::Task<bool> setRole(QString teamId, QString riderId, QString role, bool on);
  QCoro::Task<bool> setCaptaincy(QString teamId, QString riderId, QString role);
  // The team's people changed: drops the cached team data and starts a
  // forced reload of the team context without waiting for it.
  void rosterChanged();
};

}  // namespace qor
