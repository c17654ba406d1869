#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The seven league-scope staff roles, highest first.
const QStringList& adminLeagueRoleOrder();

// One rider of the console's riders list.
struct AdminConsoleUser {
  QString riderId;
  QString displayName;  // "Unknown" when absent
  std::optional<QString> avatarUrl;
  std::optional<QString> highestRole;  // the first of adminLeagueRoleOrder() held
  QStringList leagueRoles;             // in the order of the role rows
  std::optional<QString> riderType;
  bool freeAgent = true;
  std::optional<QDateTime> joinedAt;

  bool operator==(const AdminConsoleUser&) const = default;
};

// The riders list from the "riders" rows (in their order) and the league
// "rider_roles" rows (rows without rider or role skipped).
QList<AdminConsoleUser> adminConsoleUsers(const QJsonArray& riders, const QJsonArray& roles);

// The riders after the scope ("staff", "free", "team"; anything else: all)
// and the search text (display name, highest role or rider type), in order.
QList<AdminConsoleUser> filterAdminConsoleUsers(const QList<AdminConsoleUser>& users, const QString& scope,
                                                const QString& search);

// Reads every rider and every league role, in pages past the server's row cap.
QCoro::Task<QList<AdminConsoleUser>> loadAdminConsoleUsers();

// The console's figures: riders, teams, free agents (exact counts) and the season title ("—" without one).
struct AdminConsoleFigures {
  qint64 riders = 0;
  qint64 teams = 0;
  qint64 freeAgents = 0;
  QString seasonTitle = QStringLiteral("\u2014");
};
QCoro::Task<AdminConsoleFigures> loadAdminConsoleFigures();

}  // namespace qor
