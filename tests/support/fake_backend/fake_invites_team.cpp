#include "tests/support/fake_backend/fake_invites_team.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_roster.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace qor::test {

namespace {

QString s(const char* text) {
  return QString::fromLatin1(text);
}

QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1String(key)).toString();
}

FakeReply refuse(const QString& message) {
  return FakeReply::restError(400, s("P0001"), message);
}

FakeReply denied() {
  return FakeReply::restError(403, s("42501"), s("You may not invite riders to this team."));
}

FakeReply missing(const QString& message) {
  return FakeReply::restError(404, s("P0002"), message);
}

QString stamp(const QDateTime& at) {
  return at.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QJsonObject> rowById(const QJsonArray& rows, const QString& id) {
  for (const QJsonValue& row : rows)
    if (text(row.toObject(), "id") == id) return row.toObject();
  return std::nullopt;
}

// The owner of a live team, or a holder of "roster.invite" for it.
std::optional<FakeReply> refusal(FakeBackend& b, const FakeRequest& request, const QString& team) {
  if (request.userId.isEmpty()) return denied();
  const std::optional<QJsonObject> row = rowById(b.table(s("teams")), team);
  if (!row) return missing(s("Team not found"));
  const bool owner = text(*row, "owner_id") == request.userId && row->value(s("dissolved_at")).isNull();
  if (!owner && !fakeCallerHolds(b, request, team, s("roster.invite"))) return denied();
  return std::nullopt;
}

std::optional<QJsonObject> riderWhere(const FakeBackend& b, const char* key, const QJsonValue& value) {
  if (value.isNull() || value.isUndefined()) return std::nullopt;
  for (const QJsonValue& v : b.table(s("riders"))) {
    const QJsonObject r = v.toObject();
    if (r.value(QLatin1String(key)) == value) return r;
  }
  return std::nullopt;
}

QString newCode() {
  // Crockford's Base32: no I, L, O or U.
  static const QString alphabet = s("0123456789ABCDEFGHJKMNPQRSTVWXYZ");
  const QByteArray bytes = QUuid::createUuid().toRfc4122();
  QString code;
  for (int i = 0; i < 8; ++i) code += alphabet.at(quint8(bytes.at(i)) % 32);
  return code;
}

QJsonObject makeInvite(const QString& team, int days, int maxUses) {
  const QString code = newCode();
  const QDateTime now = clock().nowDateTime();
  return QJsonObject{{s("team_id"), team},
                     {s("code"), code},
                     {s("url"), QString(s("https://qorvane-dizuro.app/invite/") + code)},
                     {s("expires_at"), stamp(now.addDays(days))},
                     {s("uses"), 0},
                     {s("max_uses"), maxUses},
                     {s("created_at"), stamp(now)}};
}

QJsonObject inviteAnswer(const QJsonObject& row) {
  QJsonObject out;
  for (const char* key : {"code", "url", "expires_at", "uses", "max_uses", "recruiting_warning"})
    if (row.contains(QLatin1String(key))) out.insert(QLatin1String(key), row.value(QLatin1String(key)));
  return out;
}

bool isCodeRow(const QJsonObject& row, const QString& team) {
  return text(row, "team_id") == team && !text(row, "code").isEmpty();
}

FakeReply teamInvite(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = args.value(s("p_team")).toString();
  if (auto refused = refusal(b, request, team)) return *refused;
  QJsonArray invites = b.table(s("team_invites"));
  std::optional<QJsonObject> newest;
  for (const QJsonValue& v : std::as_const(invites))
    if (isCodeRow(v.toObject(), team) && (!newest || text(v.toObject(), "created_at") >= text(*newest, "created_at")))
      newest = v.toObject();
  if (!newest) {
    newest = makeInvite(team, 14, 30);
    invites.append(*newest);
    b.setTable(s("team_invites"), invites);
  }
  return FakeReply::json(inviteAnswer(*newest));
}

FakeReply renew(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = args.value(s("p_team")).toString();
  if (auto refused = refusal(b, request, team)) return *refused;
  const int days = args.value(s("p_days")).toInt(14);
  const int maxUses = args.value(s("p_max_uses")).toInt(30);
  if (days < 1 || maxUses < 1) return refuse(s("A link must last a day and allow one use."));
  QJsonArray kept;
  for (const QJsonValue& v : b.table(s("team_invites")))
    if (!isCodeRow(v.toObject(), team)) kept.append(v);  // the old code stops working at once
  const QJsonObject made = makeInvite(team, days, maxUses);
  kept.append(made);
  b.setTable(s("team_invites"), kept);
  return FakeReply::json(inviteAnswer(made));
}

QString labelOf(const QString& status, bool signOn) {
  if (status == u"joined") return s("Joined");
  if (status == u"declined") return s("Declined");
  if (status == u"applied") return s("Applied");
  return signOn ? s("Waiting for an answer") : s("Invited");
}

FakeReply expectedList(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = args.value(s("p_team")).toString();
  if (auto refused = refusal(b, request, team)) return *refused;
  QJsonArray rows;
  int invited = 0, joined = 0, declined = 0;
  for (const QJsonValue& v : b.table(s("team_expected"))) {
    const QJsonObject e = v.toObject();
    const QString status = text(e, "status");
    if (text(e, "team_id") != team || status == u"withdrawn") continue;
    QJsonObject row{{s("id"), text(e, "id")},
                    {s("status"), status},
                    {s("label"), labelOf(status, text(e, "kind") == u"sign_on")},
                    {s("added_at"), e.value(s("created_at"))},
                    {s("expires_at"), e.value(s("expires_at"))}};
    if (e.value(s("zwift_id")).isDouble()) row.insert(s("zwift_id"), e.value(s("zwift_id")));
    QString name = text(e, "name");
    if (name.isEmpty())
      if (auto rider = riderWhere(b, "id", e.value(s("rider_id")))) name = text(*rider, "display_name");
    if (name.isEmpty())
      if (auto rider = riderWhere(b, "zwift_id", e.value(s("zwift_id")))) name = text(*rider, "display_name");
    if (!name.isEmpty()) row.insert(s("name"), name);
    rows.append(row);
    invited += status == u"invited";
    joined += status == u"joined";
    declined += status == u"declined";
  }
  QJsonArray blocked;
  for (const QJsonValue& v : b.table(s("team_invite_blocks"))) {
    const QJsonObject block = v.toObject();
    if (text(block, "team_id") != team) continue;
    QJsonObject out{{s("rider_id"), block.value(s("rider_id"))}, {s("at"), block.value(s("at"))}};
    if (auto rider = riderWhere(b, "id", block.value(s("rider_id")))) out.insert(s("name"), text(*rider, "display_name"));
    blocked.append(out);
  }
  return FakeReply::json(QJsonObject{
      {s("counts"), QJsonObject{{s("invited"), invited}, {s("joined"), joined}, {s("declined"), declined}}},
      {s("rows"), rows},
      {s("blocked"), blocked}});
}

FakeReply expectedAdd(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = args.value(s("p_team")).toString();
  if (auto refused = refusal(b, request, team)) return *refused;
  static const QRegularExpression breaks(s("[\\r\\n]+"));
  static const QRegularExpression idInLine(s("(?:^|[^0-9])([0-9]{4,10})(?:[^0-9]|$)"));
  QStringList lines;
  for (const QString& piece : args.value(s("p_text")).toString().split(breaks))
    if (!piece.trimmed().isEmpty()) lines << piece.trimmed();
  if (lines.size() > 50) return refuse(s("At most 50 lines at a time."));
  QJsonArray expected = b.table(s("team_expected"));
  int added = 0, skipped = 0;
  QJsonArray bad;
  const QDateTime now = clock().nowDateTime();
  for (const QString& line : std::as_const(lines)) {
    const QRegularExpressionMatch m = idInLine.match(line);
    if (!m.hasMatch()) {
      bad.append(line.left(40));
      continue;
    }
    const qint64 zwiftId = m.captured(1).toLongLong();
    bool known = false;
    for (const QJsonValue& v : std::as_const(expected)) {
      const QJsonObject e = v.toObject();
      const QString status = text(e, "status");
      if (text(e, "team_id") == team && qint64(e.value(s("zwift_id")).toDouble()) == zwiftId &&
          (status == u"invited" || status == u"joined"))
        known = true;
    }
    if (known) {
      ++skipped;
      continue;
    }
    const std::optional<QJsonObject> rider = riderWhere(b, "zwift_id", double(zwiftId));
    QString name = line;
    name.remove(m.captured(1));
    name = name.trimmed();
    expected.append(QJsonObject{{s("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                {s("team_id"), team},
                                {s("zwift_id"), double(zwiftId)},
                                {s("rider_id"), rider ? QJsonValue(text(*rider, "id")) : QJsonValue()},
                                // A rider with an account shows under their own name.
                                {s("name"), name.isEmpty() || rider ? QJsonValue() : QJsonValue(name)},
                                {s("status"), s("invited")},
                                {s("kind"), s("zwift")},
                                {s("message"), QJsonValue()},
                                {s("asked_by"), request.userId},
                                {s("expires_at"), stamp(now.addDays(30))},
                                {s("created_at"), stamp(now)}});
    ++added;
  }
  b.setTable(s("team_expected"), expected);
  return FakeReply::json(QJsonObject{{s("added"), added}, {s("skipped"), skipped}, {s("bad_lines"), bad}});
}

FakeReply expectedRemove(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = args.value(s("p_team")).toString();
  if (auto refused = refusal(b, request, team)) return *refused;
  const QString id = args.value(s("p_id")).toString();
  QJsonArray expected = b.table(s("team_expected"));
  for (qsizetype i = 0; i < expected.size(); ++i) {
    QJsonObject e = expected[i].toObject();
    if (text(e, "id") != id || text(e, "team_id") != team) continue;
    if (text(e, "status") != u"invited") return refuse(s("This rider has already answered."));
    e.insert(s("status"), s("withdrawn"));
    expected[i] = e;
    b.setTable(s("team_expected"), expected);
    return FakeReply::json(QJsonValue::Null);
  }
  return missing(s("Not on the list"));
}

FakeReply liftBlock(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = args.value(s("p_team")).toString();
  if (auto refused = refusal(b, request, team)) return *refused;
  const QString rider = args.value(s("p_rider")).toString();
  QJsonArray kept;
  bool found = false;
  for (const QJsonValue& v : b.table(s("team_invite_blocks"))) {
    const QJsonObject block = v.toObject();
    if (text(block, "team_id") == team && text(block, "rider_id") == rider)
      found = true;
    else
      kept.append(v);
  }
  if (!found) return missing(s("No such block"));
  b.setTable(s("team_invite_blocks"), kept);
  return FakeReply::json(QJsonValue::Null);
}

FakeReply signOnRequests(FakeBackend& b, const QJsonObject& args, const FakeRequest& request) {
  const QString team = args.value(s("p_team")).toString();
  if (auto refused = refusal(b, request, team)) return *refused;
  QList<QJsonObject> rows;
  for (const QJsonValue& v : b.table(s("team_expected"))) {
    const QJsonObject e = v.toObject();
    const QString status = text(e, "status");
    if (text(e, "team_id") != team || text(e, "kind") != u"sign_on" || status == u"withdrawn") continue;
    const std::optional<QJsonObject> rider = riderWhere(b, "id", e.value(s("rider_id")));
    QJsonObject out{{s("id"), text(e, "id")},
                    {s("rider_id"), e.value(s("rider_id"))},
                    {s("status"), status},
                    {s("label"), labelOf(status, true)},
                    {s("message"), e.value(s("message"))},
                    {s("expires_at"), e.value(s("expires_at"))},
                    {s("created_at"), e.value(s("created_at"))}};
    const QString name = rider ? text(*rider, "display_name") : text(e, "name");
    if (!name.isEmpty()) out.insert(s("name"), name);
    if (rider && rider->value(s("avatar_url")).isString()) out.insert(s("avatar_url"), rider->value(s("avatar_url")));
    rows.append(out);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const QJsonObject& a, const QJsonObject& b) { return text(a, "created_at") > text(b, "created_at"); });
  QJsonArray out;
  for (const QJsonObject& r : rows) {
    QJsonObject row = r;
    row.remove(s("created_at"));
    out.append(row);
  }
  return FakeReply::json(out);
}

void install(FakeBackend& backend, const char* name, FakeRpcHandler handler) {
  if (!backend.rpc().has(s(name))) backend.onRpc(s(name), std::move(handler));
}

}  // namespace

void installFakeInvitesTeam(FakeBackend& backend) {
  FakeBackend* b = &backend;
  install(backend, "fn_team_invite", [b](const QJsonObject& a, const FakeRequest& r) { return teamInvite(*b, a, r); });
  install(backend, "fn_team_invite_renew", [b](const QJsonObject& a, const FakeRequest& r) { return renew(*b, a, r); });
  install(backend, "fn_team_expected_list",
          [b](const QJsonObject& a, const FakeRequest& r) { return expectedList(*b, a, r); });
  install(backend, "fn_team_expected_add",
          [b](const QJsonObject& a, const FakeRequest& r) { return expectedAdd(*b, a, r); });
  install(backend, "fn_team_expected_remove",
          [b](const QJsonObject& a, const FakeRequest& r) { return expectedRemove(*b, a, r); });
  install(backend, "fn_team_invite_lift_block",
          [b](const QJsonObject& a, const FakeRequest& r) { return liftBlock(*b, a, r); });
  install(backend, "fn_team_sign_on_requests",
          [b](const QJsonObject& a, const FakeRequest& r) { return signOnRequests(*b, a, r); });
}

}  // namespace qor::test
