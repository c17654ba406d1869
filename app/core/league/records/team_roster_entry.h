#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// One rider of a team's current roster.
struct TeamRosterEntry {
  QString riderId;
  QString displayName;
  std::optional<QString> avatarUrl;
  std::optional<QString> riderType;
  std::optional<QString> specialty;
  std::optional<double> zrs;
  std::optional<qint64> marketValue;
  std::optional<qint64> salary;
  std::optional<QString> role;  // the senior team role, else the roster row's role
  QStringList roles;            // team role keys, most senior first
  std::optional<QDateTime> lastSeenAt;

  bool operator==(const TeamRosterEntry&) const = default;
};

}  // namespace qor
