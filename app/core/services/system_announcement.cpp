/*
 * Turns a system_announcements row into a value and ranks its severity; a start or end that is not
 * a time throws, so no half-read announcement gets out.
 */
#include "app/core/services/system_announcement.h"

#include "app/core/models/record_fields.h"
#include "app/core/models/record_format_error.h"
#include "app/core/utils/json_readers.h"

namespace qor {

namespace {

QDateTime requiredTime(const QJsonObject& row, QLatin1StringView key) {
  const auto time = readDateTime(row.value(key));
  if (!time) throw RecordFormatError(QStringLiteral("system_announcements.") + key + QStringLiteral(" is not a time"));
  // Whatever offset the row carries, the result is in UTC: 12:00+02:00 becomes 10:00.
  return time->toUTC();
}

}  // namespace

SystemAnnouncement SystemAnnouncement::fromMap(const QJsonObject& row) {
  SystemAnnouncement a;
  a.id = fields::requiredText(row, QLatin1StringView("id"));
  // The fallback is the field's own initial value, so the default is set in one place.
  a.kind = fields::text(row, QLatin1StringView("kind"), a.kind);
  a.severity = fields::text(row, QLatin1StringView("severity"), a.severity);
  a.message = fields::text(row, QLatin1StringView("message"), QString());
  a.startsAt = requiredTime(row, QLatin1StringView("starts_at"));
  a.endsAt = requiredTime(row, QLatin1StringView("ends_at"));
  return a;
}

int SystemAnnouncement::severityRank() const {
  if (severity == QLatin1StringView("critical")) return 3;
  if (severity == QLatin1StringView("warning")) return 2;
  if (severity == QLatin1StringView("info")) return 1;
  // An unknown word ranks below "info", so it cannot outrank a known severity.
  return 0;
}

}  // namespace qor
