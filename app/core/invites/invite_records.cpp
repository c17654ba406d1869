#include "app/core/invites/invite_records.h"

#include "app/core/models/record_fields.h"
#include "app/core/models/record_format_error.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

namespace {

using L1 = QLatin1StringView;

std::optional<QDateTime> date(const QJsonObject& json, L1 key) {
  return readDateTime(json.value(key));
}

bool flag(const QJsonObject& json, L1 key) {
  const QJsonValue v = json.value(key);
  if (v.isUndefined() || v.isNull()) return false;
  if (!v.isBool()) throw RecordFormatError(QString(key) + QStringLiteral(" is not a boolean"));
  return v.toBool();
}

QString textForm(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
  return QStringLiteral("null");
}

}  // namespace

InvitePreview InvitePreview::fromJson(const QJsonObject& json) {
  InvitePreview p;
  p.valid = readStrictBool(json.value(L1("valid")));
  p.reason = fields::optText(json, L1("reason"));
  p.name = fields::optText(json, L1("name"));
  p.tag = fields::optText(json, L1("tag"));
  p.logoUrl = fields::optText(json, L1("logo_url"));
  p.leagueStatus = fields::optText(json, L1("league_status"));
  return p;
}

InviteDetails InviteDetails::fromJson(const QJsonObject& json) {
  InviteDetails d;
  d.preview = InvitePreview::fromJson(json);
  d.canJoin = readStrictBool(json.value(L1("can_join")));
  d.reason = fields::optText(json, L1("reason"));
  d.ownerName = fields::optText(json, L1("owner_name"));
  d.willLeave = fields::optText(json, L1("will_leave"));
  return d;
}

InviteOutcome InviteOutcome::fromJson(const QJsonObject& json) {
  InviteOutcome o;
  o.outcome = fields::text(json, L1("outcome"), o.outcome);
  o.teamId = fields::optText(json, L1("team_id"));
  o.teamName = fields::optText(json, L1("team_name"));
  return o;
}

TeamInvite TeamInvite::fromJson(const QJsonObject& json) {
  TeamInvite t;
  t.code = fields::text(json, L1("code"), QString());
  t.url = fields::text(json, L1("url"), QString());
  t.expiresAt = date(json, L1("expires_at"));
  t.uses = fields::integer(json, L1("uses"));
  t.maxUses = fields::integer(json, L1("max_uses"));
  t.recruitingWarning = fields::optText(json, L1("recruiting_warning"));
  return t;
}

InviteBlock InviteBlock::fromJson(const QJsonObject& json) {
  InviteBlock b;
  b.riderId = fields::optText(json, L1("rider_id"));
  b.name = fields::optText(json, L1("name"));
  b.at = date(json, L1("at"));
  return b;
}

ExpectedRider ExpectedRider::fromJson(const QJsonObject& json) {
  ExpectedRider r;
  r.id = fields::text(json, L1("id"), QString());
  r.status = fields::text(json, L1("status"), r.status);
  r.label = fields::text(json, L1("label"), r.label);
  r.zwiftId = fields::optInteger(json, L1("zwift_id"));
  r.name = fields::optText(json, L1("name"));
  return r;
}

ExpectedList ExpectedList::fromJson(const QJsonObject& json) {
  ExpectedList l;
  for (const QJsonValue& v : fields::list(json, L1("rows"))) {
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("rows holds a value that is not an object"));
    l.rows.append(ExpectedRider::fromJson(v.toObject()));
  }
  const QJsonObject counts = fields::objectOrEmpty(json, L1("counts"));
  l.invited = fields::integer(counts, L1("invited"));
  l.joined = fields::integer(counts, L1("joined"));
  l.declined = fields::integer(counts, L1("declined"));
  for (const QJsonValue& v : fields::list(json, L1("blocked"))) {
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("blocked holds a value that is not an object"));
    l.blocked.append(InviteBlock::fromJson(v.toObject()));
  }
  return l;
}

ExpectedAddResult ExpectedAddResult::fromJson(const QJsonObject& json) {
  ExpectedAddResult r;
  r.added = fields::integer(json, L1("added"));
  r.skipped = fields::integer(json, L1("skipped"));
  for (const QJsonValue& v : fields::list(json, L1("bad_lines"))) r.badLines.append(textForm(v));
  return r;
}

SignOnSendResult SignOnSendResult::fromJson(const QJsonObject& json) {
  SignOnSendResult r;
  r.outcome = fields::text(json, L1("outcome"), r.outcome);
  r.riderName = fields::optText(json, L1("rider_name"));
  r.message = fields::optText(json, L1("message"));
  return r;
}

SignOnRequest SignOnRequest::fromJson(const QJsonObject& json) {
  SignOnRequest r;
  r.id = fields::text(json, L1("id"), QString());
  r.riderId = fields::text(json, L1("rider_id"), QString());
  r.name = fields::text(json, L1("name"), r.name);
  r.status = fields::text(json, L1("status"), r.status);
  r.label = fields::text(json, L1("label"), r.label);
  r.avatarUrl = fields::optText(json, L1("avatar_url"));
  r.message = fields::optText(json, L1("message"));
  r.expiresAt = date(json, L1("expires_at"));
  return r;
}

InviteAsk InviteAsk::fromJson(const QJsonObject& json) {
  InviteAsk a;
  a.id = fields::text(json, L1("id"), QString());
  a.teamId = fields::text(json, L1("team_id"), QString());
  a.teamName = fields::text(json, L1("team_name"), a.teamName);
  a.teamTag = fields::optText(json, L1("team_tag"));
  a.logoUrl = fields::optText(json, L1("logo_url"));
  a.leagueStatus = fields::optText(json, L1("league_status"));
  a.expiresAt = date(json, L1("expires_at"));
  a.signOn = flag(json, L1("sign_on"));
  a.message = fields::optText(json, L1("message"));
  a.askedBy = fields::optText(json, L1("asked_by"));
  a.askedByRole = fields::optText(json, L1("asked_by_role"));
  a.movesFrom = fields::optText(json, L1("moves_from"));
  return a;
}

}  // namespace qor
