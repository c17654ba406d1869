/*
 * Turns backend answers about ZRL races into records: a rider's past races, and one race's results
 * with its rows. Entries and rows that lack a required field are dropped one by one, and missing
 * optional fields become none or a default. An answer of the wrong shape gives an empty list or an
 * empty result.
 */
#include "app/core/zwift/zwift_zrl_results.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

std::optional<ZrlHistoryEntry> ZrlHistoryEntry::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> event = readNonBlankString(o->value(u"event_id"));
  const std::optional<qint64> position = readIntLoose(o->value(u"position"));
  // An entry needs its event and position; the fields below may be missing without losing it.
  if (!event || !position) return std::nullopt;
  ZrlHistoryEntry e;
  e.eventId = *event;
  e.position = *position;
  e.category = readNonBlankString(o->value(u"category")).value_or(QString());
  e.title = readNonBlankString(o->value(u"title"));
  e.startsAt = readDateTime(o->value(u"starts_at"));
  e.season = readNonBlankString(o->value(u"season"));
  e.round = readIntLoose(o->value(u"round"));
  e.raceNumber = readIntLoose(o->value(u"race_number"));
  e.teamName = readNonBlankString(o->value(u"team_name"));
  return e;
}

QList<ZrlHistoryEntry> ZrlHistoryEntry::listFromJson(const QJsonValue& value) {
  QList<ZrlHistoryEntry> out;
  if (!value.isArray()) return out;
  for (const QJsonValue& v : value.toArray()) {
    // The limit counts kept entries, so malformed ones do not use up places.
    if (out.size() >= kMaxEntries) break;
    if (std::optional<ZrlHistoryEntry> e = fromJson(v)) out << *e;
  }
  return out;
}

QString ZrlHistoryEntry::roundLabel() const {
  // Without a round the race number is left out as well, and the title stands in. With round 3 and
  // race 2 the label is "Round 3 · Race 2".
  if (!round) return title.value_or(QStringLiteral("ZRL round"));
  QString label = QStringLiteral("Round %1").arg(*round);
  if (raceNumber) label += QStringLiteral(" · Race %1").arg(*raceNumber);
  return label;
}

std::optional<ZrlRiderResult> ZrlRiderResult::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> category = readNonBlankString(o->value(u"category"));
  const std::optional<qint64> position = readIntLoose(o->value(u"position"));
  if (!category || !position) return std::nullopt;
  ZrlRiderResult r;
  r.category = *category;
  r.position = *position;
  r.finishTimeMs = readIntLoose(o->value(u"finish_time_ms"));
  r.points = readIntLoose(o->value(u"points"));
  const std::optional<QString> rider = readNonBlankString(o->value(u"rider_id"));
  // A row without a rider ID counts as not on the app even when the flag is false or missing. So
  // whenever `notOnQor` is false, `riderId` is set.
  r.notOnQor = readStrictBool(o->value(u"not_on_qor")) || !rider;
  // An ID, name or picture sent along with a set flag is not kept.
  if (!r.notOnQor) {
    r.riderId = rider;
    r.name = readNonBlankString(o->value(u"name"));
    r.avatarUrl = readNonBlankString(o->value(u"avatar_url"));
  }
  r.ownTeam = readStrictBool(o->value(u"own_team"));
  return r;
}

ZrlRoundResults ZrlRoundResults::fromJson(const QString& askedEventId, const QJsonValue& value) {
  ZrlRoundResults results;
  // Set before parsing, so that even an unreadable answer names the race it was asked for; a
  // non-blank ID in the answer replaces it.
  results.eventId = askedEventId;
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return results;
  if (const std::optional<QString> id = readNonBlankString(o->value(u"event_id"))) results.eventId = *id;
  results.zpEventId = readNonBlankString(o->value(u"zp_event_id"));
  results.fetchedAt = readDateTime(o->value(u"fetched_at"));
  results.canSet = readStrictBool(o->value(u"can_set"));
  results.canForce = readStrictBool(o->value(u"can_force"));
  // Both counts are taken from the answer and not from the rows, so they can differ from the list
  // when a row is dropped. "not_on_qor" is a number here but a flag inside a row.
  results.matched = readIntLoose(o->value(u"matched")).value_or(0);
  results.notInAppCount = readIntLoose(o->value(u"not_on_qor")).value_or(0);
  const QJsonValue rows = o->value(u"rows");
  if (rows.isArray())
    for (const QJsonValue& v : rows.toArray())
      if (std::optional<ZrlRiderResult> r = ZrlRiderResult::fromJson(v)) results.rows << *r;
  return results;
}

}  // namespace qor
