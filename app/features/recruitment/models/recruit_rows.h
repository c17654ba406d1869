#pragma once

#include "app/core/utils/last_seen.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// One row of the team's applications, with the applicant's rider data.
struct ApplicationRow {
  QString id;
  QString riderId;
  QString displayName = QStringLiteral("Unknown");
  std::optional<QString> avatarUrl;
  qint64 zrs = 0;
  QString status = QStringLiteral("pending");
  std::optional<QDateTime> createdAt;
  QString coverNote;
  std::optional<RiderLastSeen> lastSeen;

  // Needs "id" and "rider_id" as texts (RecordFormatError otherwise); the
  // rest is read leniently.
  static ApplicationRow fromRow(const QJsonObject& row);
  bool isPending() const { return status == u"pending"; }
};

// One free agent of the scouting list.
struct ScoutTarget {
  QString id;
  QString displayName = QStringLiteral("Unknown");
  std::optional<QString> avatarUrl;
  std::optional<double> zrs;
  std::optional<QString> specialty;
  std::optional<QString> location;
  std::optional<RiderLastSeen> lastSeen;

  static ScoutTarget fromRow(const QJsonObject& row);
};

// "Applied {d}/{m}/{yyyy}" of the time as read, without leading zeros;
// "Applied " alone without a time.
QString appliedText(const std::optional<QDateTime>& createdAt);

}  // namespace qor
