/*
 * Reads one announcement row strictly and ranks its severity for sorting. Both times pass through
 * requiredTime(), so an announcement built here has a start and an end, which isActiveAt()
 * compares.
 */
#include "app/core/league/system_announcement.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/json_readers.h"

namespace qor {

namespace {

QDateTime requiredTime(const QJsonObject& row, QStringView key) {
  const auto time = readDateTime(row.value(key));
  if (!time) throw RecordFormatError(QStringLiteral("system_announcements.") + key + QStringLiteral(" is not a time"));
  return time->toUTC();
}

}  // namespace

SystemAnnouncement SystemAnnouncement::fromMap(const QJsonObject& row) {
  SystemAnnouncement a;
  a.id = strict::requiredText(row, QStringLiteral("id"));
  // The member's initial value serves as the fallback, so the defaults are kept in the struct
  // alone.
  a.kind = strict::text(row, QStringLiteral("kind"), a.kind);
  a.severity = strict::text(row, QStringLiteral("severity"), a.severity);
  a.message = strict::text(row, QStringLiteral("message"), QString());
  a.startsAt = requiredTime(row, QStringLiteral("starts_at"));
  a.endsAt = requiredTime(row, QStringLiteral("ends_at"));
  return a;
}

// The match is exact and case-sensitive: "Critical" ranks 0, below "info".
int SystemAnnouncement::severityRank() const {
  if (severity == QStringLiteral("critical")) return 3;
  if (severity == QStringLiteral("warning")) return 2;
  if (severity == QStringLiteral("info")) return 1;
  return 0;
}

}  // namespace qor
