/*
 * Answers the Stream Deck pairing, key and self-test calls of the fake backend from a table of
 * pairing rows and a table of key rows. A procedure checks its parameters first, then that the
 * caller is signed in, and only then looks at rows. Confirming a waiting pairing copies its prefix
 * and key hash into a new key row, which the key listing then shows and the self-test accepts. A
 * self-test ends as a broadcast on the key owner's private topic, whose join and send rules are
 * set here too. The installed handlers hold the backend by reference, so it must outlive them.
 */
#include "tests/support/fake_backend/fake_deck.h"

#include "tests/support/fake_backend/fake_row_fields.h"

#include "lib/base/clock.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_rpc.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qor::test {

namespace {

const QString kKeys = QStringLiteral("race_call_keys");
const QString kPairings = QStringLiteral("deck_pairings");
// The user id follows directly: for user "u1" the topic is "deck-me:u1". The join and send rules
// compare this short form, while a broadcast puts "realtime:" before it.
const QString kTopicPrefix = QStringLiteral("deck-me:");
// Counted per rider and team, and only over keys that are live at that moment.
constexpr int kLiveMax = 5;
// Compared with QString::size(), which counts UTF-16 units, so a character outside the basic plane
// takes two of the 40.
constexpr int kLabelMax = 40;

// Expiry checks and written stamps all take their time from clock(), so they agree with each other
// when that clock is moved.
QDateTime now() {
  return clock().nowDateTime().toUTC();
}

// Missing or unreadable text gives an invalid time. Callers have to decide what that means: for
// "expires_at" both liveKey() and pairingOf() take it as run out.
QDateTime timeOf(const QJsonObject& row, const char* key) {
  return QDateTime::fromString(text(row, key), Qt::ISODateWithMs);
}

// The format has no offset of its own, so "+00:00" is added by hand; it is true only because
// toUTC() comes first. The milliseconds are kept so that timeOf() reads back the same instant.
QString stamp(const QDateTime& at) {
  return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("+00:00");
}

// An HTTP error, unlike refused(), which puts its refusal in a JSON body with "ok" false.
FakeReply denied() {
  return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("not signed in"));
}

FakeReply refused(const char* code, const QString& reason) {
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), false},
                                     {QStringLiteral("code"), QString::fromLatin1(code)},
                                     {QStringLiteral("reason"), reason}});
}

// Both limits are strict at the instant itself: a key that expires at 12:00:00.000 is no longer
// live at 12:00:00.000, and one suspended until then is no longer held back. A key without a
// readable expiry is not live.
bool liveKey(const QJsonObject& row, const QDateTime& at) {
  if (isSet(row, "revoked_at")) return false;
  if (isSet(row, "suspended_until") && timeOf(row, "suspended_until") > at) return false;
  const QDateTime expires = timeOf(row, "expires_at");
  return expires.isValid() && expires > at;
}

FakeReply hubKeys(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  // Tested before the sign-in, so a call with stray parameters is answered as an unknown function
  // even when nobody is signed in.
  if (!args.isEmpty()) return fakeUnknownFunction(QStringLiteral("fn_deck_hub_keys"), args);
  if (request.userId.isEmpty()) return denied();
  // Read once, so that the whole list is judged at the same instant.
  const QDateTime at = now();
  QJsonArray keys;
  for (const QJsonValue& v : backend.table(kKeys)) {
    const QJsonObject row = v.toObject();
    if (text(row, "rider_id") != request.userId || !liveKey(row, at)) continue;
    // Values are passed on as stored: a null label stays null, while a column the row lacks is
    // Undefined, which QJsonObject leaves out.
    keys.append(QJsonObject{{QStringLiteral("id"), row.value(QStringLiteral("id"))},
                            {QStringLiteral("prefix"), row.value(QStringLiteral("prefix"))},
                            {QStringLiteral("hash"), row.value(QStringLiteral("key_hash"))},
                            {QStringLiteral("label"), row.value(QStringLiteral("label"))}});
  }
  return FakeReply::json(QJsonObject{{QStringLiteral("keys"), keys}});
}

// The index of the waiting pairing of `code`, or the refusal that answers it.
qsizetype pairingOf(const QJsonArray& rows, const QString& code, std::optional<FakeReply>* refusal) {
  // The first row with the code decides, so a later row with the same code is not looked at.
  // Whenever -1 is returned, the refusal has been set, which is why the callers may dereference it
  // without a test.
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QJsonObject row = rows[i].toObject();
    if (text(row, "code") != code) continue;
    // Comes before the expiry test: a code that was used and has since run out still answers
    // "used".
    if (isSet(row, "paired_at")) {
      *refusal = refused("used", QStringLiteral("That code was already used. Your Stream Deck shows a new one."));
      return -1;
    }
    // Written as a negation so that an unreadable "expires_at", which compares as earlier than
    // now, counts as expired.
    if (!(timeOf(row, "expires_at") > now())) {
      *refusal = refused("expired", QStringLiteral("That code has run out. Your Stream Deck shows a new one."));
      return -1;
    }
    return i;
  }
  *refusal = refused("not_found", QStringLiteral("No Stream Deck shows that code. Check the code on the deck."));
  return -1;
}

FakeReply preview(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeHasParameters(args, {QStringLiteral("p_code")}))
    return fakeUnknownFunction(QStringLiteral("fn_deck_pair_preview"), args);
  if (request.userId.isEmpty()) return denied();
  const QJsonArray rows = backend.table(kPairings);
  std::optional<FakeReply> refusal;
  const qsizetype i = pairingOf(rows, text(args, "p_code"), &refusal);
  if (i < 0) return *refusal;
  const QJsonObject row = rows[i].toObject();
  // secsTo() drops the fraction: a code made 90.5 seconds ago has "age_s" 90, and one with 4.9
  // seconds left has "expires_in_s" 4.
  const QDateTime at = now();
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), true},
                                     {QStringLiteral("code"), QStringLiteral("pending")},
                                     {QStringLiteral("model"), row.value(QStringLiteral("model"))},
                                     {QStringLiteral("plugin_version"), row.value(QStringLiteral("plugin_version"))},
                                     {QStringLiteral("age_s"), timeOf(row, "created_at").secsTo(at)},
                                     {QStringLiteral("expires_in_s"), at.secsTo(timeOf(row, "expires_at"))}});
}

// The team the caller rides for or owns, or the empty text.
QString teamOf(const FakeBackend& backend, const QString& userId) {
  // Ownership goes first, so the owner of a team that is not dissolved gets that team even when a
  // rider row names another one.
  for (const QJsonValue& v : backend.table(QStringLiteral("teams"))) {
    const QJsonObject team = v.toObject();
    if (text(team, "owner_id") == userId && !isSet(team, "dissolved_at")) return text(team, "id");
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
    const QJsonObject row = v.toObject();
    const QJsonValue status = row.value(QStringLiteral("status"));
    // A row without a status counts as active; any status other than "active" is passed over.
    if (text(row, "rider_id") == userId && (!isSet(row, "status") || status.toString() == u"active"))
      return text(row, "team_id");
  }
  return {};
}

// The refusals come in a fixed order: code, label, team, limit. All of them come before the first
// setTable(), so a refused call leaves both tables as they were and the code can be tried again.
FakeReply confirm(FakeBackend& backend, const QJsonObject& args, const FakeRequest& request) {
  if (!fakeHasParameters(args, {QStringLiteral("p_code"), QStringLiteral("p_label")}))
    return fakeUnknownFunction(QStringLiteral("fn_deck_pair_confirm"), args);
  if (request.userId.isEmpty()) return denied();
  // A working copy: changes to it reach the backend only through setTable() below.
  QJsonArray pairings = backend.table(kPairings);
  std::optional<FakeReply> refusal;
  const qsizetype i = pairingOf(pairings, text(args, "p_code"), &refusal);
  if (i < 0) return *refusal;
  const QString label = text(args, "p_label").trimmed();
  if (label.isEmpty() || label.size() > kLabelMax)
    return refused("invalid_label", QStringLiteral("Give the deck a name of 1 to 40 characters."));
  const QString team = teamOf(backend, request.userId);
  if (team.isEmpty()) return refused("no_team", QStringLiteral("Join a team before you pair a Stream Deck."));
  const QDateTime at = now();
  QJsonArray keys = backend.table(kKeys);
  // Counts the rider's live keys of every kind in this team. With four the new key becomes the
  // fifth; with five the call is refused. Revoked, expired and suspended keys take no place.
  const auto live = std::count_if(keys.begin(), keys.end(), [&](const QJsonValue& v) {
    const QJsonObject row = v.toObject();
    return text(row, "rider_id") == request.userId && text(row, "team_id") == team && liveKey(row, at);
  });
  if (live >= kLiveMax)
    return refused("limit", QStringLiteral("You have %1 keys. Revoke one to pair this deck.").arg(kLiveMax));
  QJsonObject pairing = pairings[i].toObject();
  // The id is the row count plus one, padded to twelve digits: with three rows it ends in
  // "000000000004". Revoked rows count as well, so ids stay distinct as long as no row is taken
  // out of the table.
  keys.append(QJsonObject{{QStringLiteral("id"),
                           QStringLiteral("3e000000-0000-4000-8000-%1").arg(keys.size() + 1, 12, 10, QLatin1Char('0'))},
                          {QStringLiteral("rider_id"), request.userId},
                          {QStringLiteral("team_id"), team},
                          {QStringLiteral("prefix"), pairing.value(QStringLiteral("prefix"))},
                          {QStringLiteral("key_hash"), pairing.value(QStringLiteral("key_hash"))},
                          {QStringLiteral("label"), label},
                          {QStringLiteral("kind"), QStringLiteral("streamdeck")},
                          {QStringLiteral("scope"), QStringLiteral("send")},
                          {QStringLiteral("created_at"), stamp(at)},
                          {QStringLiteral("expires_at"), stamp(at.addDays(180))},
                          {QStringLiteral("last_used_at"), QJsonValue::Null},
                          {QStringLiteral("revoked_at"), QJsonValue::Null},
                          {QStringLiteral("suspended_until"), QJsonValue::Null},
                          {QStringLiteral("pinned"), QJsonValue::Null}});
  backend.setTable(kKeys, keys);
  // This mark is what makes the code single-use: pairingOf() answers "used" for it from now on.
  pairing.insert(QStringLiteral("paired_at"), stamp(at));
  pairing.insert(QStringLiteral("rider_id"), request.userId);
  // The index from pairingOf() still fits, because the array has not changed since.
  pairings[i] = pairing;
  backend.setTable(kPairings, pairings);
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), true},
                                     {QStringLiteral("code"), QStringLiteral("paired")},
                                     {QStringLiteral("model"), pairing.value(QStringLiteral("model"))},
                                     {QStringLiteral("label"), label}});
}

// A press reported by the deck that holds a live Stream Deck key.
FakeReply selfTest(FakeBackend& backend, const FakeRequest& request) {
  const QByteArray secret = request.header("x-qor-deck-key");
  // toHex() writes lower-case digits and the comparison is exact, so a stored "key_hash" must be
  // lower-case hex too.
  const QString hash = QString::fromLatin1(QCryptographicHash::hash(secret, QCryptographicHash::Sha256).toHex());
  QString owner;
  const QDateTime at = now();
  for (const QJsonValue& v : backend.table(kKeys)) {
    const QJsonObject row = v.toObject();
    // The hash of empty input is an ordinary digest, so a missing header is ruled out on its own.
    // The loop runs on after a match; if two rows fit, the last one names the owner.
    if (!secret.isEmpty() && text(row, "key_hash") == hash && text(row, "kind") == u"streamdeck" && liveKey(row, at))
      owner = text(row, "rider_id");
  }
  if (owner.isEmpty())
    return FakeReply::json(QJsonObject{{QStringLiteral("code"), QStringLiteral("unauthorized")}}, 401);
  // Looked at only after the key has held, so a bad body with an unknown key answers 401, not 400.
  const QJsonValue body = request.json();
  if (!body.isObject() || !body.toObject().value(QStringLiteral("label")).isString())
    return FakeReply::json(QJsonObject{{QStringLiteral("code"), QStringLiteral("bad_request")}}, 400);
  // The body goes out whole, with any fields beyond "label".
  pushFakeDeckSelfTest(backend, owner, body.toObject());
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), true}});
}

// Takes every deck-api path other than the self-test, so a path it does not know is answered 404
// before the sign-in is looked at. Nothing of the selection is stored.
FakeReply select(const FakeRequest& request) {
  if (!request.path.endsWith(u"/deck-api/app/select"))
    return FakeReply::json(QJsonObject{{QStringLiteral("code"), QStringLiteral("NOT_FOUND")}}, 404);
  if (request.userId.isEmpty())
    return FakeReply::json(QJsonObject{{QStringLiteral("code"), QStringLiteral("unauthorized")}}, 401);
  const QJsonValue body = request.json();
  // A null "rk" is accepted, but a missing one is Undefined, for which isNull() is false, and
  // answers 400.
  const QJsonValue rk = body.toObject().value(QStringLiteral("rk"));
  if (!body.isObject() || !(rk.isString() || rk.isNull()))
    return FakeReply::json(QJsonObject{{QStringLiteral("code"), QStringLiteral("bad_request")}}, 400);
  return FakeReply::json(QJsonObject{{QStringLiteral("ok"), true}});
}

}  // namespace

void installFakeDeck(FakeBackend& backend) {
  // Only the procedures below read and write these rows.
  backend.rest().closeToClients(QStringLiteral("deck_pairings"));
  backend.installProcedure("fn_deck_hub_keys", &hubKeys);
  backend.installProcedure("fn_deck_pair_preview", &preview);
  backend.installProcedure("fn_deck_pair_confirm", &confirm);
  backend.onFunction(QStringLiteral("deck-api"), [&backend](const FakeRequest& r) {
    if (r.path.endsWith(u"/deck-api/deck/selftest")) return selfTest(backend, r);
    return select(r);
  });
  // An empty optional admits the join; a text is the reason for refusing it. The empty user is
  // tested separately, as the bare prefix would otherwise equal the topic.
  backend.realtime().setJoinAuthorizer(kTopicPrefix, [&backend](const QString& topic, const QString& token) {
    const QString user = backend.userOfToken(token);
    if (!user.isEmpty() && topic == kTopicPrefix + user) return std::optional<QString>();
    return std::optional<QString>(
        QStringLiteral("Unauthorized: You do not have permissions to read from this Channel topic: ") + topic);
  });
  // A user's own devices share his selection on his own deck topic; the self
  // test's presses come from the deck service alone.
  backend.realtime().setSendRule(
      kTopicPrefix, [&backend](const QString& topic, const QString& event, const QJsonObject&, const QString& token) {
        // A "selftest" sent by a client is refused even on the user's own topic. The reason tells
        // the two cases apart: a selection on a foreign topic, or an event other than "select".
        const QString user = backend.userOfToken(token);
        if (event == u"select" && !user.isEmpty() && topic == kTopicPrefix + user)
          return std::optional<FakeRealtime::SendRefusal>();
        return std::optional<FakeRealtime::SendRefusal>(FakeRealtime::SendRefusal{
            user, event == u"select" ? QStringLiteral("a selection goes only on the sender's own deck topic")
                                     : QStringLiteral("only the deck service sends this")});
      });
}

void pushFakeDeckSelfTest(FakeBackend& backend, const QString& userId, const QJsonObject& payload) {
  backend.realtime().broadcastPrivate(QStringLiteral("realtime:") + kTopicPrefix + userId, QStringLiteral("selftest"),
                                      payload);
}

}  // namespace qor::test
