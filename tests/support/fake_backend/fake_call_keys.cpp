/*
 * Plays the database procedures that list, create, pin and revoke a rider's race call keys, all
 * working on rows of "race_call_keys". Each procedure checks its parameters first, then the
 * sign-in, then its own rules, and those that change something edit a local copy of the rows and
 * store it with setTable() once every check has passed. Team rights come from "teams",
 * "rider_roles" and "team_riders" through the small helpers. The full key leaves only in the
 * answer that creates it; the table holds its hash.
 */
#include "tests/support/fake_backend/fake_call_keys.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>

namespace qor::test {

namespace {

const QString kTable = QStringLiteral("race_call_keys");
// Counted per rider and team; listKeys() also reports it as "live_max".
constexpr int kLiveMax = 5;
// The refusal text in createKey() spells this number out, so the two must change together.
constexpr int kLabelMax = 40;
// A key made on 1 January of a common year expires on 30 June, at the same time of day.
constexpr int kLifetimeDays = 180;

QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toString();
}

// An error reply for a caller with no right to ask at all. Rule violations a signed-in caller can
// run into mostly go through refused() instead, which is a normal answer with "ok" false and a
// code to branch on.
FakeReply denied(const QString& message) {
  return FakeReply::restError(403, QStringLiteral("42501"), message);
}

FakeReply refused(const char* code, const QString& reason) {
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), false},
                                     {QStringLiteral("code"), QString::fromLatin1(code)},
                                     {QStringLiteral("reason"), reason}});
}

// As the database writes a timestamp.
QString stamp(const QDateTime& at) {
  // The fixed width and fixed offset make text order equal time order, which the sort in
  // listKeys() relies on.
  return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("+00:00");
}

QDateTime now() {
  return clock().nowDateTime().toUTC();
}

bool ownsTeam(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("teams"))) {
    const QJsonObject team = v.toObject();
    if (text(team, "id") == teamId) return text(team, "owner_id") == userId;
  }
  return false;
}

// The owner manages the team without needing a row in "rider_roles"; anyone else needs the role
// "manager" scoped to this very team.
bool managesTeam(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  if (ownsTeam(backend, userId, teamId)) return true;
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles"))) {
    const QJsonObject row = v.toObject();
    if (text(row, "rider_id") == userId && text(row, "scope_type") == u"team" && text(row, "scope_id") == teamId &&
        text(row, "role") == u"manager")
      return true;
  }
  return false;
}

bool onTeam(const FakeBackend& backend, const QString& userId, const QString& teamId) {
  if (ownsTeam(backend, userId, teamId)) return true;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject row = v.toObject();
    // A membership row with a missing or null status counts as active; any other text than
    // "active" shuts the rider out.
    const QJsonValue status = row.value(QStringLiteral("status"));
    if (text(row, "rider_id") == userId && text(row, "team_id") == teamId &&
        (status.isUndefined() || status.isNull() || status.toString() == u"active"))
      return true;
  }
  return false;
}

bool hasStage(const FakeBackend& backend, const QString& stageId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("stages")))
    if (text(v.toObject(), "id") == stageId) return true;
  return false;
}

QString riderName(const FakeBackend& backend, const QString& riderId) {
  for (const QJsonValue& v : backend.table(QStringLiteral("riders"))) {
    const QJsonObject rider = v.toObject();
    if (text(rider, "id") == riderId) return rider.value(QStringLiteral("display_name")).toString();
  }
  return {};
}

// Live means not revoked and not yet expired. A key is already dead at the exact instant of
// "expires_at", and one whose expiry cannot be parsed is never live.
bool liveAt(const QJsonObject& row, const QDateTime& at) {
  if (!row.value(QStringLiteral("revoked_at")).isNull() && !row.value(QStringLiteral("revoked_at")).isUndefined())
    return false;
  const QDateTime expires = QDateTime::fromString(text(row, "expires_at"), Qt::ISODateWithMs);
  return expires.isValid() && expires > at;
}

// A key as the procedures answer it: never its hash, never whose id it is.
QJsonObject keyAnswer(const FakeBackend& backend, const QJsonObject& row, bool mine) {
  QJsonObject key;
  // The fields are named one by one instead of copying the row, so a column added to the table
  // stays out of the answers until it is listed here.
  for (const char* field : {"id", "prefix", "label", "kind", "scope", "created_at", "expires_at", "last_used_at",
                            "revoked_at", "suspended_until", "pinned"}) {
    const QJsonValue value = row.value(QLatin1StringView(field));
    // Absent columns are answered as null, so each answer has the same fields even for a sparsely
    // filled row.
    key.insert(QLatin1StringView(field), value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
  }
  key.insert(QStringLiteral("mine"), mine);
  key.insert(QStringLiteral("rider"),
             mine ? QJsonValue(QJsonValue::Null) : QJsonValue(riderName(backend, text(row, "rider_id"))));
  return key;
}

// The alphabet must not be empty. bounded() yields 0 up to, but not including, its size, so the
// index is always within range.
QString randomOf(const QString& alphabet, int length) {
  QString out;
  for (int i = 0; i < length; ++i)
    out += alphabet.at(QRandomGenerator::system()->bounded(static_cast<int>(alphabet.size())));
  return out;
}

FakeReply listKeys(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeHasParameters(args, {QStringLiteral("p_team")}))
    return fakeUnknownFunction(QStringLiteral("fn_race_call_keys"), args);
  if (request.userId.isEmpty()) return denied(QStringLiteral("not signed in"));
  const QString team = text(args, "p_team");
  if (!onTeam(backend, request.userId, team)) return denied(QStringLiteral("not a member of this team"));
  // This one flag both widens the list to the whole team's keys and is reported as
  // "can_revoke_any", in step with the check revokeKey() makes.
  const bool all = managesTeam(backend, request.userId, team);
  QList<QJsonObject> rows;
  for (const QJsonValue& v : backend.table(kTable)) {
    const QJsonObject row = v.toObject();
    if (text(row, "team_id") != team) continue;
    if (text(row, "rider_id") == request.userId || all) rows.append(row);
  }
  // Newest first. Keys with the same timestamp, as under a clock standing still, stay in table
  // order.
  std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return text(a, "created_at") > text(b, "created_at");
  });
  QJsonArray keys;
  for (const QJsonObject& row : rows) keys.append(keyAnswer(backend, row, text(row, "rider_id") == request.userId));
  return FakeReply::json(QJsonObject{
      {QStringLiteral("keys"), keys}, {QStringLiteral("can_revoke_any"), all}, {QStringLiteral("live_max"), kLiveMax}});
}

FakeReply createKey(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeHasParameters(args, {QStringLiteral("p_team"), QStringLiteral("p_label"), QStringLiteral("p_kind"),
                                QStringLiteral("p_scope")}))
    return fakeUnknownFunction(QStringLiteral("fn_race_call_key_create"), args);
  if (request.userId.isEmpty()) return denied(QStringLiteral("not signed in"));
  const QString team = text(args, "p_team");
  // A non-member gets a coded refusal here, whereas listKeys() answers the same case with the
  // 42501 error.
  if (!onTeam(backend, request.userId, team)) return refused("not_member", QStringLiteral("You are not on this team."));
  const QString label = text(args, "p_label").trimmed();
  // The length is taken after trimming: 40 passes, 41 is refused, and a name of spaces alone
  // counts as empty.
  if (label.isEmpty() || label.size() > kLabelMax)
    return refused("invalid_label", QStringLiteral("Give the key a name of 1 to 40 characters."));
  const QString kind = text(args, "p_kind");
  if (!QStringList{"streamdeck", "steamdeck", "overlay", "other"}.contains(kind))
    return refused("invalid_kind", QStringLiteral("Unknown kind of key."));
  const QString scope = text(args, "p_scope");
  if (!QStringList{"send", "answer", "listen"}.contains(scope))
    return refused("invalid_scope", QStringLiteral("Unknown scope."));
  const QDateTime at = now();
  QJsonArray rows = backend.table(kTable);
  int live = 0;
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    // Revoked and expired keys do not use up the allowance, nor do the rider's keys for another
    // team.
    if (text(row, "rider_id") == request.userId && text(row, "team_id") == team && liveAt(row, at)) ++live;
  }
  // With four live keys a fifth can be made; with five the request is refused before anything is
  // generated or stored.
  if (live >= kLiveMax)
    return refused("limit", QStringLiteral("You have %1 keys. Revoke one to make another.").arg(kLiveMax));
  // The prefix is 6 fixed characters plus 8 random ones. It is stored and shown in lists, so a key
  // can be recognised without revealing the rest.
  const QString prefix = QStringLiteral("qorrc_") + randomOf(QStringLiteral("abcdefghijklmnopqrstuvwxyz234567"), 8);
  // The whole key is 14 + 1 + 43 = 58 characters. The second alphabet contains '_' itself, so the
  // prefix has to be cut off by length, not at the last underscore.
  const QString secret =
      prefix + QLatin1Char('_') +
      randomOf(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-"), 43);
  // The id is numbered from the row count: with two rows stored, the next ends in 000000000003.
  // Revoking keeps the row, so the count does not drop and ids do not repeat; code that removes
  // rows would break this.
  const QString id = QStringLiteral("3c000000-0000-4000-8000-%1").arg(rows.size() + 1, 12, 10, QLatin1Char('0'));
  const QJsonObject row{{QStringLiteral("id"), id},
                        {QStringLiteral("rider_id"), request.userId},
                        {QStringLiteral("team_id"), team},
                        {QStringLiteral("prefix"), prefix},
                        {QStringLiteral("key_hash"), fakeCallKeyHash(secret)},
                        {QStringLiteral("label"), label},
                        {QStringLiteral("kind"), kind},
                        {QStringLiteral("scope"), scope},
                        {QStringLiteral("created_at"), stamp(at)},
                        {QStringLiteral("expires_at"), stamp(at.addDays(kLifetimeDays))},
                        {QStringLiteral("last_used_at"), QJsonValue::Null},
                        {QStringLiteral("revoked_at"), QJsonValue::Null},
                        {QStringLiteral("suspended_until"), QJsonValue::Null},
                        {QStringLiteral("pinned"), QJsonValue::Null}};
  rows.append(row);
  backend.setTable(kTable, rows);
  // The answer is built from the stored row, which has no plain key in it, so the key is added
  // separately below.
  QJsonObject answer = keyAnswer(backend, row, true);
  answer.insert(QStringLiteral("ok"), true);
  answer.insert(QStringLiteral("code"), QStringLiteral("created"));
  answer.insert(QStringLiteral("key"), secret);
  return FakeReply::json(answer);
}

FakeReply pinKeys(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeHasParameters(args, {QStringLiteral("p_key"), QStringLiteral("p_kind"), QStringLiteral("p_race")}))
    return fakeUnknownFunction(QStringLiteral("fn_race_call_key_pin"), args);
  if (request.userId.isEmpty()) return denied(QStringLiteral("not signed in"));
  const QString kind = text(args, "p_kind");
  if (kind != u"zrl" && kind != u"stage") return refused("invalid_kind", QStringLiteral("Unknown kind of race."));
  // The race id is a text (a uuid column): anything else never names a race.
  const QJsonValue race = args.value(QStringLiteral("p_race"));
  if (!race.isString() || race.toString().isEmpty())
    return refused("not_found", QStringLiteral("That race is not there any more."));
  // Only a stage is looked up; the id of a "zrl" race is taken as given.
  if (kind == u"stage" && !hasStage(backend, race.toString()))
    return refused("not_found", QStringLiteral("That race is not there any more."));
  // A named key: only that one, and only the caller's own live key.
  const QJsonValue key = args.value(QStringLiteral("p_key"));
  const QDateTime at = now();
  QJsonArray rows = backend.table(kTable);
  int pinned = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows[i].toObject();
    // Another rider's key and a dead key are passed over alike, so naming either ends in the same
    // "not_found" as an unknown id.
    if (text(row, "rider_id") != request.userId || !liveAt(row, at)) continue;
    // A null "p_key" skips this filter and pins all of the caller's live keys, whichever team they
    // belong to.
    if (!key.isNull() && text(row, "id") != key.toString()) continue;
    // A key holds one pin, so a new race replaces the earlier one.
    row.insert(QStringLiteral("pinned"),
               QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("id"), race.toString()}});
    rows[i] = row;
    ++pinned;
  }
  // Only a named key has to be found. With a null "p_key" and no live keys the answer is still
  // "pinned", with nothing changed.
  if (!key.isNull() && pinned == 0) return refused("not_found", QStringLiteral("That key is not there any more."));
  backend.setTable(kTable, rows);
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("code"), QStringLiteral("pinned")}});
}

FakeReply revokeKey(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeHasParameters(args, {QStringLiteral("p_key")}))
    return fakeUnknownFunction(QStringLiteral("fn_race_call_key_revoke"), args);
  if (request.userId.isEmpty()) return denied(QStringLiteral("not signed in"));
  QJsonArray rows = backend.table(kTable);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows[i].toObject();
    if (text(row, "id") != text(args, "p_key")) continue;
    const bool own = text(row, "rider_id") == request.userId;
    // The right to revoke is settled before the key's state, so an outsider gets "forbidden"
    // whether or not the key is already revoked.
    if (!own && !managesTeam(backend, request.userId, text(row, "team_id")))
      return refused("forbidden", QStringLiteral("Only the team's owner or a manager can revoke another rider's key."));
    // Only an earlier revocation stops this, not expiry: an expired key can still be revoked. The
    // first revocation time is never overwritten.
    if (!row.value(QStringLiteral("revoked_at")).isNull() && !row.value(QStringLiteral("revoked_at")).isUndefined())
      return refused("already_revoked", QStringLiteral("That key is already revoked."));
    row.insert(QStringLiteral("revoked_at"), stamp(now()));
    rows[i] = row;
    backend.setTable(kTable, rows);
    return FakeReply::json(QJsonObject{{QStringLiteral("ok"), true},
                                       {QStringLiteral("code"), QStringLiteral("revoked")},
                                       {QStringLiteral("id"), text(row, "id")}});
  }
  return refused("not_found", QStringLiteral("That key is not there any more."));
}

}  // namespace

// Gives 64 lower-case hex digits over the whole key, prefix included. createKey() stores this
// value, so a presented key has to be hashed the same way to be matched.
QString fakeCallKeyHash(const QString& secret) {
  return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void installFakeCallKeys(FakeBackend& backend) {
  // Only the procedures below read and write these rows.
  backend.rest().closeToClients(QStringLiteral("race_call_keys"));
  // Each name is repeated in its handler's fakeUnknownFunction() reply, so renaming a procedure
  // means changing both places.
  backend.installProcedure("fn_race_call_keys", &listKeys);
  backend.installProcedure("fn_race_call_key_create", &createKey);
  backend.installProcedure("fn_race_call_key_pin", &pinKeys);
  backend.installProcedure("fn_race_call_key_revoke", &revokeKey);
}

}  // namespace qor::test
