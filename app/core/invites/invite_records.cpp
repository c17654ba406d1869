/*
 * Turns the JSON answers of the invite procedures into plain records. Each fromJson starts from a
 * default record and overwrites its fields through the strict readers, often passing the member's
 * own default as the fallback. The local helpers cover dates, flags and free-form values, and
 * nested records are built by their own fromJson. A RecordFormatError from a nested record is not
 * caught here, so it ends the outer parse too and no partial record is returned.
 */
#include "app/core/invites/invite_records.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

namespace {


// Checks only the JSON type; a text that is present goes to readDateTime as it is. A missing key
// yields an undefined value, which passes the check just as null does.
std::optional<QDateTime> date(const QJsonObject& json, QStringView key) {
  const QJsonValue v = json.value(key);
  if (!v.isUndefined() && !v.isNull() && !v.isString())
    throw RecordFormatError(key.toString() + QStringLiteral(" is not a text"));
  return readDateTime(v);
}

// Nothing is converted: the number 1 or the text "true" throws instead of counting as true.
bool flag(const QJsonObject& json, QStringView key) {
  const QJsonValue v = json.value(key);
  if (v.isUndefined() || v.isNull()) return false;
  if (!v.isBool()) throw RecordFormatError(key.toString() + QStringLiteral(" is not a boolean"));
  return v.toBool();
}

// Gives a text for a value of whatever JSON type and does not throw, unlike the other readers
// here. A string comes back without quotes, while an array or object comes back as compact
// one-line JSON.
QString textForm(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  // 17 significant digits are enough to tell any two doubles apart, and the 'g' format drops
  // trailing zeros, so 12345 reads "12345".
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
  return QStringLiteral("null");
}

}  // namespace

// An empty object gives a preview that is not valid and has no texts, not an error.
InvitePreview InvitePreview::fromJson(const QJsonObject& json) {
  InvitePreview p;
  p.valid = flag(json, QStringLiteral("valid"));
  p.reason = strict::optText(json, QStringLiteral("reason"));
  p.name = strict::optText(json, QStringLiteral("name"));
  p.tag = strict::optText(json, QStringLiteral("tag"));
  p.logoUrl = strict::optText(json, QStringLiteral("logo_url"));
  p.leagueStatus = strict::optText(json, QStringLiteral("league_status"));
  return p;
}

InviteDetails InviteDetails::fromJson(const QJsonObject& json) {
  InviteDetails d;
  // The preview fields sit in the same flat object, not in a nested one. The key "reason" is
  // therefore read twice and ends up in both preview.reason and reason.
  d.preview = InvitePreview::fromJson(json);
  d.canJoin = flag(json, QStringLiteral("can_join"));
  d.reason = strict::optText(json, QStringLiteral("reason"));
  d.ownerName = strict::optText(json, QStringLiteral("owner_name"));
  d.code = strict::optText(json, QStringLiteral("code"));
  d.willLeave = strict::optText(json, QStringLiteral("will_leave"));
  return d;
}

InviteOutcome InviteOutcome::fromJson(const QJsonObject& json) {
  InviteOutcome o;
  // The fallback is the member's default "invalid", so an answer without an outcome is neither
  // joined nor applied.
  o.outcome = strict::text(json, QStringLiteral("outcome"), o.outcome);
  o.teamId = strict::optText(json, QStringLiteral("team_id"));
  o.teamName = strict::optText(json, QStringLiteral("team_name"));
  o.teamTag = strict::optText(json, QStringLiteral("team_tag"));
  return o;
}

TeamInvite TeamInvite::fromJson(const QJsonObject& json) {
  TeamInvite t;
  t.code = strict::text(json, QStringLiteral("code"), QString());
  t.url = strict::text(json, QStringLiteral("url"), QString());
  // An invite without this date has an empty expiresAt, so callers must check it before use.
  t.expiresAt = date(json, QStringLiteral("expires_at"));
  t.uses = strict::integer(json, QStringLiteral("uses"));
  t.maxUses = strict::integer(json, QStringLiteral("max_uses"));
  t.recruitingWarning = strict::optText(json, QStringLiteral("recruiting_warning"));
  return t;
}

// All three fields are optional, so even an empty object makes a block entry.
InviteBlock InviteBlock::fromJson(const QJsonObject& json) {
  InviteBlock b;
  b.riderId = strict::optText(json, QStringLiteral("rider_id"));
  b.name = strict::optText(json, QStringLiteral("name"));
  b.at = date(json, QStringLiteral("at"));
  return b;
}

ExpectedRider ExpectedRider::fromJson(const QJsonObject& json) {
  ExpectedRider r;
  r.id = strict::text(json, QStringLiteral("id"), QString());
  // A row without a status takes the default "invited" and therefore counts as open().
  r.status = strict::text(json, QStringLiteral("status"), r.status);
  r.label = strict::text(json, QStringLiteral("label"), r.label);
  r.zwiftId = strict::optInteger(json, QStringLiteral("zwift_id"));
  r.name = strict::optText(json, QStringLiteral("name"));
  return r;
}

ExpectedList ExpectedList::fromJson(const QJsonObject& json) {
  ExpectedList l;
  for (const QJsonValue& v : strict::list(json, QStringLiteral("rows"))) {
    // toObject() on another type would return an empty object, which would turn into a row with an
    // empty id and the label "Invited". The check fails the whole list instead.
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("rows holds a value that is not an object"));
    l.rows.append(ExpectedRider::fromJson(v.toObject()));
  }
  // These numbers are taken as sent and not compared with the rows, so they can differ from what
  // the rows would add up to.
  const QJsonObject counts = strict::objectOrEmpty(json, QStringLiteral("counts"));
  l.invited = strict::integer(counts, QStringLiteral("invited"));
  l.joined = strict::integer(counts, QStringLiteral("joined"));
  l.declined = strict::integer(counts, QStringLiteral("declined"));
  for (const QJsonValue& v : strict::list(json, QStringLiteral("blocked"))) {
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("blocked holds a value that is not an object"));
    l.blocked.append(InviteBlock::fromJson(v.toObject()));
  }
  return l;
}

// Rows of status invited, joined and declined with the ids a, b and c, called with {b}, leave two
// rows and the counts 1, 0 and 1. The blocks are carried over in full, and this list is not
// changed.
ExpectedList ExpectedList::without(const QSet<QString>& ids) const {
  // Returning early keeps the counts that came with the answer; a recount could replace them with
  // other numbers.
  if (ids.isEmpty()) return *this;
  ExpectedList kept;
  kept.blocked = blocked;
  for (const ExpectedRider& row : rows) {
    if (ids.contains(row.id)) continue;
    kept.rows.append(row);
    // A row with some other status is kept but adds to none of the counts, so the three need not
    // sum to the number of rows.
    if (row.status == u"invited") ++kept.invited;
    if (row.status == u"joined") ++kept.joined;
    if (row.status == u"declined") ++kept.declined;
  }
  return kept;
}

ExpectedAddResult ExpectedAddResult::fromJson(const QJsonObject& json) {
  ExpectedAddResult r;
  r.added = strict::integer(json, QStringLiteral("added"));
  r.skipped = strict::integer(json, QStringLiteral("skipped"));
  // The elements may be of mixed types, so each goes through textForm: the number 123 becomes
  // "123", and a null still takes a place in the list as "null".
  for (const QJsonValue& v : strict::list(json, QStringLiteral("bad_lines"))) r.badLines.append(textForm(v));
  return r;
}

SignOnSendResult SignOnSendResult::fromJson(const QJsonObject& json) {
  SignOnSendResult r;
  // Without an outcome the default "sent" stands, and blocked() is false.
  r.outcome = strict::text(json, QStringLiteral("outcome"), r.outcome);
  r.riderName = strict::optText(json, QStringLiteral("rider_name"));
  r.message = strict::optText(json, QStringLiteral("message"));
  // Read for their type only: a wrong one fails the answer like any other.
  for (const char* key : {"id", "moves_from", "reason"}) (void)strict::optText(json, QString::fromLatin1(key));
  return r;
}

SignOnRequest SignOnRequest::fromJson(const QJsonObject& json) {
  SignOnRequest r;
  // Missing ids become empty texts, while name, status and label below fall back to the defaults
  // shown to the user, such as "A rider".
  r.id = strict::text(json, QStringLiteral("id"), QString());
  r.riderId = strict::text(json, QStringLiteral("rider_id"), QString());
  r.name = strict::text(json, QStringLiteral("name"), r.name);
  r.status = strict::text(json, QStringLiteral("status"), r.status);
  r.label = strict::text(json, QStringLiteral("label"), r.label);
  r.avatarUrl = strict::optText(json, QStringLiteral("avatar_url"));
  r.message = strict::optText(json, QStringLiteral("message"));
  r.expiresAt = date(json, QStringLiteral("expires_at"));
  return r;
}

InviteAsk InviteAsk::fromJson(const QJsonObject& json) {
  InviteAsk a;
  a.id = strict::text(json, QStringLiteral("id"), QString());
  a.teamId = strict::text(json, QStringLiteral("team_id"), QString());
  a.teamName = strict::text(json, QStringLiteral("team_name"), a.teamName);
  a.teamTag = strict::optText(json, QStringLiteral("team_tag"));
  a.logoUrl = strict::optText(json, QStringLiteral("logo_url"));
  a.leagueStatus = strict::optText(json, QStringLiteral("league_status"));
  a.expiresAt = date(json, QStringLiteral("expires_at"));
  // An ask without this key is an ordinary invitation, not a request sent to the rider by name.
  a.signOn = flag(json, QStringLiteral("sign_on"));
  a.message = strict::optText(json, QStringLiteral("message"));
  a.askedBy = strict::optText(json, QStringLiteral("asked_by"));
  a.askedByRole = strict::optText(json, QStringLiteral("asked_by_role"));
  a.movesFrom = strict::optText(json, QStringLiteral("moves_from"));
  return a;
}

}  // namespace qor
