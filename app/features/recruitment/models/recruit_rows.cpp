/*
 * Turns backend rows into application and free agent records and words the day of an application.
 * A row without its required ids is refused with an error, while other unusable fields fall back
 * to a default or to none. The last-seen time is not set here: the loaders add it afterwards.
 */
#include "app/features/recruitment/models/recruit_rows.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/strict_fields.h"

namespace qor {

namespace {

// An empty string counts as a text, so a fallback such as "Unknown" replaces only a missing, null
// or non-string value.
std::optional<QString> textOf(const QJsonObject& row, QStringView key) {
  const QJsonValue v = row.value(key);
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

}  // namespace

ApplicationRow ApplicationRow::fromRow(const QJsonObject& row) {
  ApplicationRow a;
  a.id = strict::requiredText(row, u"id");
  a.riderId = strict::requiredText(row, u"rider_id");
  const QJsonObject rider = strict::firstObject(row.value(QStringLiteral("riders"))).value_or(QJsonObject());
  a.displayName = textOf(rider, u"display_name").value_or(QStringLiteral("Unknown"));
  a.avatarUrl = readNonBlankString(rider.value(QStringLiteral("avatar_url")));
  a.zrs = readIntOrNull(rider.value(QStringLiteral("zrs"))).value_or(0);
  a.status = textOf(row, u"status").value_or(QStringLiteral("pending"));
  a.createdAt = readDateTime(row.value(QStringLiteral("created_at")));
  const QJsonValue answers = row.value(QStringLiteral("answers"));
  if (answers.isObject()) a.coverNote = textOf(answers.toObject(), u"cover_note").value_or(QString());
  return a;
}

ScoutTarget ScoutTarget::fromRow(const QJsonObject& row) {
  ScoutTarget t;
  t.id = strict::requiredText(row, u"id");
  t.displayName = textOf(row, u"display_name").value_or(QStringLiteral("Unknown"));
  t.avatarUrl = readNonBlankString(row.value(QStringLiteral("avatar_url")));
  t.zrs = readDouble(row.value(QStringLiteral("zrs")));
  t.specialty = textOf(row, u"specialty");
  t.location = readNonBlankString(row.value(QStringLiteral("location")));
  return t;
}

QString appliedText(const std::optional<QDateTime>& createdAt) {
  if (!createdAt || !createdAt->isValid()) return QStringLiteral("Applied ");
  // The day is the one on the user's own clock: 23:30 UTC on 4 March reads as 5/3 at UTC+1.
  const QDate day = createdAt->toLocalTime().date();
  return QStringLiteral("Applied %1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

}  // namespace qor
