/*
 * Reads the backend's call keys into CallKey and CallKeyList, and maps both enums to wire words
 * and display texts through two tables. Unknown wire words do not fail: they fall back to a fixed
 * kind or scope, and missing times or labels get defaults, while the id is read as required. The
 * list then answers whose the keys are and how many are live. No method reads a clock; the caller
 * passes the time.
 */
#include "app/features/race_calls/models/call_key.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/checked_number.h"

#include <QJsonArray>

namespace qor {

namespace {

struct KindRow {
  CallKeyKind kind;
  const char* wire;
  const char* label;
};

// Row order matters: rowOf falls back to index 3, the "other" row, so a row inserted before it
// would change the fallback.
constexpr KindRow kKinds[] = {
    {CallKeyKind::streamdeck, "streamdeck", "Stream Deck"}, {CallKeyKind::steamdeck, "steamdeck", "Steam Deck"},
    {CallKeyKind::overlay, "overlay", "Overlay"},           {CallKeyKind::other, "other", "Other"},
    {CallKeyKind::deck, "deck", "Stream Deck (paired)"},
};

struct ScopeRow {
  CallKeyScope scope;
  const char* wire;
  const char* title;
  const char* subtitle;
};

// The subtitles hold a dash and a slash as the backend's help texts do.
constexpr ScopeRow kScopes[] = {
    {CallKeyScope::send, "send", "Send calls",
     "Send tactical calls (DS, captain, road captain) \u2014 and answer them"},
    {CallKeyScope::answer, "answer", "Answer calls", "Answer ROGER / NEGATIVE and show the calls (an overlay)"},
    {CallKeyScope::listen, "listen", "Listen only", "Only show the calls (an overlay that never answers)"},
};

const KindRow& rowOf(CallKeyKind kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return row;
  return kKinds[3];
}

const ScopeRow& rowOf(CallKeyScope scope) {
  for (const ScopeRow& row : kScopes)
    if (row.scope == scope) return row;
  // Index 2 is the listen row, the same fallback that parsing uses; keep it there when adding
  // scopes.
  return kScopes[2];
}

std::optional<QDateTime> instant(const QJsonObject& row, QStringView key) {
  std::optional<QDateTime> read = readDateTime(row.value(key));
  // Times are brought to UTC so that keys show one time zone whatever offset the row was written
  // with; a time that cannot be read stays none.
  if (read) read = read->toUTC();
  return read;
}

}  // namespace

CallKeyKind callKeyKindParse(const QJsonValue& value) {
  // The match is exact and case-sensitive: "overlay" is found, while "Overlay" or a number reads
  // as other.
  if (value.isString())
    for (const KindRow& row : kKinds)
      if (value.toString() == QLatin1String(row.wire)) return row.kind;
  return CallKeyKind::other;
}

QString callKeyKindWire(CallKeyKind kind) {
  return QString::fromLatin1(rowOf(kind).wire);
}

QString callKeyKindLabel(CallKeyKind kind) {
  return QString::fromUtf8(rowOf(kind).label);
}

QString callKeyKindText(CallKeyKind kind) {
  return QStringLiteral("CallKeyKind.") + callKeyKindWire(kind);
}

QList<CallKeyKind> callKeyKindsMakeable() {
  // The deck kind is parsed and labelled like the rest but is not offered for making.
  return {CallKeyKind::streamdeck, CallKeyKind::steamdeck, CallKeyKind::overlay, CallKeyKind::other};
}

CallKeyScope callKeyScopeParse(const QJsonValue& value) {
  if (value.isString())
    for (const ScopeRow& row : kScopes)
      if (value.toString() == QLatin1String(row.wire)) return row.scope;
  // An unknown scope reads as the narrowest one, so a word this client does not know never shows a
  // key as able to send or answer.
  return CallKeyScope::listen;
}

QString callKeyScopeWire(CallKeyScope scope) {
  return QString::fromLatin1(rowOf(scope).wire);
}

QString callKeyScopeTitle(CallKeyScope scope) {
  return QString::fromUtf8(rowOf(scope).title);
}

QString callKeyScopeSubtitle(CallKeyScope scope) {
  return QString::fromUtf8(rowOf(scope).subtitle);
}

QString callKeyScopeText(CallKeyScope scope) {
  return QStringLiteral("CallKeyScope.") + callKeyScopeWire(scope);
}

QList<CallKeyScope> callKeyScopes() {
  return {CallKeyScope::send, CallKeyScope::answer, CallKeyScope::listen};
}

CallKey CallKey::fromJson(const QJsonObject& row) {
  CallKey key;
  key.id = strict::requiredText(row, u"id");
  key.prefix = strict::text(row, u"prefix", QStringLiteral("qorrc_"));
  key.label = strict::text(row, u"label", QStringLiteral("Key"));
  key.kind = callKeyKindParse(row.value(u"kind"));
  key.scope = callKeyScopeParse(row.value(u"scope"));
  // A missing or unreadable expiry becomes the start of 1970, which makes liveAt treat the key as
  // expired instead of endless.
  key.expiresAt = instant(row, u"expires_at").value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
  key.lastUsedAt = instant(row, u"last_used_at");
  key.revokedAt = instant(row, u"revoked_at");
  key.suspendedUntil = instant(row, u"suspended_until");
  // Only an explicit true is the user's own: a manager's list holds every
  // rider's keys, and a row without the flag must not pass for one of them.
  key.mine = readStrictBool(row.value(u"mine"));
  key.rider = strict::optText(row, u"rider");
  // Nothing of "pinned" is kept in the key; when the object is there, only its id is checked.
  if (const std::optional<QJsonObject> pinned = strict::object(row, u"pinned")) strict::expectText(*pinned, u"id");
  return key;
}

bool CallKey::liveAt(const QDateTime& now) const {
  // A key that expires exactly at `now` is no longer live. A suspension is not considered, so a
  // suspended key still counts as live.
  return !revokedAt && expiresAt > now;
}

CallKeyList CallKeyList::fromJson(const QJsonValue& answer) {
  CallKeyList list;
  // An answer that is not an object gives an empty list with the default limits.
  if (!answer.isObject()) return list;
  const QJsonObject map = answer.toObject();
  // Elements that are not objects are skipped, and the rest keep the backend's order.
  for (const QJsonValue& element : strict::list(map, u"keys"))
    if (element.isObject()) list.keys.append(CallKey::fromJson(element.toObject()));
  list.canRevokeAny = readStrictBool(map.value(u"can_revoke_any"));
  // A whole number: "3" and 3.5 are not. (The decoded answer cannot tell
  // 3.0 from 3: both are the number three.)
  if (const std::optional<int> max = jsonWholeInteger<int>(map.value(u"live_max"), OutOfRange::saturate))
    list.liveMax = *max;
  return list;
}

QList<CallKey> CallKeyList::mine() const {
  QList<CallKey> out;
  for (const CallKey& key : keys)
    if (key.mine) out.append(key);
  return out;
}

QList<CallKey> CallKeyList::others() const {
  QList<CallKey> out;
  // The exact complement of mine(): each key falls into one of the two lists, and a key without
  // the flag lands here.
  for (const CallKey& key : keys)
    if (!key.mine) out.append(key);
  return out;
}

int CallKeyList::liveMineAt(const QDateTime& now) const {
  int live = 0;
  for (const CallKey& key : keys)
    if (key.mine && key.liveAt(now)) ++live;
  return live;
}

}  // namespace qor
