/*
 * Turns the JSON answer of "fn_rider_notes" into RiderNotes. fromResponse unwraps the answer,
 * RiderNotes::fromJson reads the rider and the permissions, and RiderNote::fromJson reads each
 * note. A wrong overall shape throws RecordFormatError, while absent details fall back to
 * defaults.
 */
#include "app/features/rider_notes/models/rider_notes.h"

#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"

#include <QJsonArray>
#include <QSet>

namespace qor {

RiderNote RiderNote::fromJson(const QJsonObject& row) {
  RiderNote n;
  n.id = strict::text(row, u"id", QString());
  n.text = strict::text(row, u"text", QString());
  const std::optional<QString> created = strict::optText(row, u"created_at");
  const std::optional<QDateTime> time = created ? parseIsoTimestamp(*created) : std::nullopt;
  n.createdAt = time.value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
  n.authorName = strict::optText(row, u"author_name");
  n.teamName = strict::optText(row, u"team_name");
  // Only a JSON true grants this; a missing key, null, 1 or "true" gives false.
  n.canRetire = row.value(QStringLiteral("can_retire")) == QJsonValue(true);
  return n;
}

RiderNotes RiderNotes::fromJson(const QJsonObject& row) {
  RiderNotes r;
  r.riderId = strict::text(row, u"rider_id", QString());
  r.riderName = strict::text(row, u"rider_name", QStringLiteral("Rider"));
  r.teamName = strict::optText(row, u"team_name");
  r.isSelf = row.value(QStringLiteral("is_self")) == QJsonValue(true);
  r.canAdd = row.value(QStringLiteral("can_add")) == QJsonValue(true);
  const QJsonValue notes = row.value(QStringLiteral("notes"));
  // A missing or null list passes and yields no notes, because toArray() is then empty. Any other
  // type throws.
  if (!notes.isNull() && !notes.isUndefined() && !notes.isArray())
    throw RecordFormatError(QStringLiteral("fn_rider_notes: \"notes\" is no list"));
  // Elements that are not objects are skipped without failing the rest.
  for (const QJsonValue& v : notes.toArray())
    if (v.isObject()) r.notes.push_back(RiderNote::fromJson(v.toObject()));
  return r;
}

RiderNotes RiderNotes::fromResponse(const QJsonValue& answer) {
  QJsonValue value = answer;
  // An empty list becomes null, so it fails the object check below.
  if (value.isArray()) value = value.toArray().isEmpty() ? QJsonValue() : value.toArray().first();
  if (!value.isObject()) throw RecordFormatError(QStringLiteral("fn_rider_notes: no answer"));
  return fromJson(value.toObject());
}

// Counts distinct names, plus one for all nameless notes together: A, A and nameless gives 2 and
// true; two nameless notes give 1 and false.
bool RiderNotes::fromSeveralTeams() const {
  QSet<QString> teams;
  bool none = false;
  for (const RiderNote& n : notes) {
    if (n.teamName)
      teams.insert(*n.teamName);
    else
      none = true;
  }
  return teams.size() + (none ? 1 : 0) > 1;
}

}  // namespace qor
