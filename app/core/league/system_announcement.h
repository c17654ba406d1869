#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace qor {

// One scheduled announcement (planned downtime, a warning) of the table
// "system_announcements".
struct SystemAnnouncement {
  QString id;
  QString kind = QStringLiteral("downtime");
  QString severity = QStringLiteral("warning");  // "critical", "warning" or "info"
  QString message;
  QDateTime startsAt;  // UTC
  QDateTime endsAt;    // UTC

  // From one row: "id", "starts_at" and "ends_at" must be there (a missing or
  // unparseable one throws RecordFormatError); the other columns default.
  static SystemAnnouncement fromMap(const QJsonObject& row);

  // From its start (inclusive) to its end (exclusive).
  bool isActiveAt(const QDateTime& time) const { return time >= startsAt && time < endsAt; }
  // "critical" 3, "warning" 2, "info" 1, anything else 0.
  int severityRank() const;

  bool operator==(const SystemAnnouncement&) const = default;
};

}  // namespace qor
