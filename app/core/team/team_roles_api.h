#pragma once

#include <QJsonValue>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The two procedures that give, remove and move a team's roles. Every screen
// that changes roles (the staff page, the roster's rider menu) calls them
// here, so the parameters are written once. Refusals and failures throw the
// backend's error; nothing here touches a cache.
class TeamRolesApi {
 public:
  // "fn_team_set_role": gives (`on`) or removes a team role.
  static QCoro::Task<QJsonValue> setRole(QString teamId, QString riderId, QString role, bool on);
  // "fn_team_set_captaincy": makes the rider captain or vice-captain
  // ("captain" / "vice_captain"), moving the captaincy from whoever held it.
  static QCoro::Task<QJsonValue> setCaptaincy(QString teamId, QString riderId, QString role);

  // Whether an answer says something changed: an object whose "changed" is
  // true. A bare value, a list or an object without it is "nothing changed".
  static bool changed(const QJsonValue& answer);
};

}  // namespace qor
