/*
 * Turns the backend's JSON answer for the Zwift ID queue into plain records. ZwiftQueue::fromJson
 * reads three arrays through listOf, which hands each element to its record's own fromJson; these
 * read their nested riders and evidence the same way. An element without its required ids or name
 * is dropped, while optional fields keep the default from the struct. Nothing here holds state or
 * talks to the backend.
 */
#include "app/features/admin/zwift_checks/zwift_check_records.h"

#include "app/core/utils/json_readers.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "app/core/utils/strict_fields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace qor {

namespace {

using zwiftchecks::readIntOrZero;

// A text of at least one character.
std::optional<QString> nonEmpty(const QJsonObject& o, const char* key) {
  // A missing key gives an undefined value, which is no string and so ends here too. The text is
  // not trimmed: a single blank counts as a text.
  const QJsonValue v = o.value(QLatin1StringView(key));
  if (!v.isString() || v.toString().isEmpty()) return std::nullopt;
  return v.toString();
}

std::optional<QDateTime> time(const QJsonObject& o, const char* key) {
  return readDateTime(o.value(QLatin1StringView(key)));
}

bool flag(const QJsonObject& o, const char* key) {
  return readStrictBool(o.value(QLatin1StringView(key)));
}

template <class Record>
QList<Record> listOf(const QJsonObject& o, const char* key) {
  QList<Record> out;
  const QJsonValue v = o.value(QLatin1StringView(key));
  // A missing key or a non-array reads as an empty list. Order is kept and unreadable elements are
  // skipped: of three names whose second is empty, two remain.
  if (!v.isArray()) return out;
  for (const QJsonValue& element : v.toArray())
    if (std::optional<Record> r = Record::fromJson(element)) out.append(std::move(*r));
  return out;
}

}  // namespace

qint64 zwiftchecks::readIntOrZero(const QJsonValue& value) {
  return readIntOrNull(value).value_or(0);
}

QUrl zwiftPowerProfile(qint64 zwiftId) {
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(kZwiftPowerHost);
  url.setPath(QStringLiteral("/profile.php"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("z"), QString::number(zwiftId));
  url.setQuery(query);
  return url;
}

QString zwiftCheckOutcomeWire(ZwiftCheckOutcome outcome) {
  switch (outcome) {
    case ZwiftCheckOutcome::claimant:
      return QStringLiteral("claimant");
    case ZwiftCheckOutcome::holder:
      return QStringLiteral("holder");
    // Leaves the switch for the shared return below, so that every path returns a text and a new
    // enumerator can still draw a compiler warning.
    case ZwiftCheckOutcome::neither:
      break;
  }
  return QStringLiteral("neither");
}

std::optional<ZwiftSeenName> ZwiftSeenName::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> name = nonEmpty(*o, "name");
  if (!name) return std::nullopt;
  return ZwiftSeenName{*name, readIntOrZero(o->value(u"results")), time(*o, "last_race")};
}

ZwiftEvidence ZwiftEvidence::fromJson(const QJsonValue& value) {
  ZwiftEvidence e;
  const std::optional<QJsonObject> o = readStringMap(value);
  // Always gives a record: without an object it has no names and zero counts, which the screen
  // shows as an ID without race results.
  if (!o) return e;
  e.names = listOf<ZwiftSeenName>(*o, "names");
  e.linked = readIntOrZero(o->value(u"linked"));
  e.linkedOther = readIntOrZero(o->value(u"linked_other"));
  e.held = readIntOrZero(o->value(u"held"));
  e.unassigned = readIntOrZero(o->value(u"unassigned"));
  return e;
}

std::optional<ZwiftClaimItem> ZwiftClaimItem::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> rider = nonEmpty(*o, "rider_id");
  // Read with readIntOrNull, not readIntOrZero, so that a missing ID drops the claim instead of
  // turning into ID 0.
  const std::optional<qint64> id = readIntOrNull(o->value(u"zwift_id"));
  if (!rider || !id) return std::nullopt;
  ZwiftClaimItem c;
  c.riderId = *rider;
  // The fallback is the struct's own default, so a claim without a name stays in the list as "A
  // rider".
  c.name = nonEmpty(*o, "name").value_or(c.name);
  c.zwiftId = *id;
  // Exactly "verified" confirms a claim; a missing or other status leaves it waiting.
  c.confirmed = o->value(u"status").toString() == u"verified";
  c.confirmedAt = time(*o, "verified_at");
  c.enteredAt = time(*o, "claimed_at");
  c.evidence = ZwiftEvidence::fromJson(o->value(u"evidence"));
  c.namesMatch = flag(*o, "names_match");
  c.disputed = flag(*o, "disputed");
  c.ruledBefore = flag(*o, "admin_ruled");
  c.banned = flag(*o, "banned");
  return c;
}

QUrl ZwiftClaimItem::profile() const {
  return zwiftPowerProfile(zwiftId);
}

std::optional<ZwiftCheckRider> ZwiftCheckRider::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> rider = nonEmpty(*o, "rider_id");
  if (!rider) return std::nullopt;
  ZwiftCheckRider r;
  r.riderId = *rider;
  r.name = nonEmpty(*o, "name").value_or(r.name);
  r.status = nonEmpty(*o, "status").value_or(r.status);
  r.namesMatch = flag(*o, "names_match");
  const QJsonValue same = o->value(u"same_as_when_opened");
  // Only an explicit false says that the holder changed. Missing, null or the text "false" all
  // read as unchanged, which keeps the "Keep with" button on the card.
  r.sameAsWhenOpened = !(same.isBool() && !same.toBool());
  r.banned = flag(*o, "banned");
  return r;
}

std::optional<ZwiftCheck> ZwiftCheck::fromJson(const QJsonValue& value) {
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return std::nullopt;
  const std::optional<QString> dispute = nonEmpty(*o, "dispute_id");
  const std::optional<qint64> id = readIntOrNull(o->value(u"zwift_id"));
  const std::optional<ZwiftCheckRider> claimant = ZwiftCheckRider::fromJson(o->value(u"claimant"));
  // The claimant is required, the holder is not: a holder that is absent or has no rider_id reads
  // as nobody holding the ID.
  if (!dispute || !id || !claimant) return std::nullopt;
  ZwiftCheck c;
  c.disputeId = *dispute;
  c.zwiftId = *id;
  c.claimant = *claimant;
  c.holder = ZwiftCheckRider::fromJson(o->value(u"holder"));
  c.kind = nonEmpty(*o, "kind").value_or(c.kind);
  c.note = nonEmpty(*o, "note");
  c.openedAt = time(*o, "opened_at");
  c.evidence = ZwiftEvidence::fromJson(o->value(u"evidence"));
  c.ruledBefore = flag(*o, "admin_ruled");
  return c;
}

QUrl ZwiftCheck::profile() const {
  return zwiftPowerProfile(zwiftId);
}

ZwiftQueue ZwiftQueue::fromJson(const QJsonValue& value) {
  ZwiftQueue q;
  const std::optional<QJsonObject> o = readStringMap(value);
  if (!o) return q;
  q.pending = listOf<ZwiftClaimItem>(*o, "pending");
  q.autoVerified = listOf<ZwiftClaimItem>(*o, "auto_verified");
  q.disputes = listOf<ZwiftCheck>(*o, "disputes");
  return q;
}

int ZwiftQueue::waiting() const {
  int n = int(disputes.size());
  // A disputed claim is already counted through its dispute. With 2 disputes and 3 pending claims,
  // one of them disputed, the result is 2 + 2 = 4; automatic checks add nothing.
  for (const ZwiftClaimItem& c : pending)
    if (!c.disputed) ++n;
  return n;
}

}  // namespace qor
