#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What a call key is for. Every kind but `deck` can be made from the app;
// `deck` keys belong to decks paired by code.
enum class CallKeyKind { streamdeck, steamdeck, overlay, other, deck };

// The member whose wire value equals `value`; `other` for anything else.
CallKeyKind callKeyKindParse(const QJsonValue& value);
QString callKeyKindWire(CallKeyKind kind);
// "Stream Deck", "Steam Deck", "Overlay", "Other", "Stream Deck (paired)".
QString callKeyKindLabel(CallKeyKind kind);
// "CallKeyKind.streamdeck" (logs).
QString callKeyKindText(CallKeyKind kind);
// The kinds the app may make keys for, in order (all but `deck`).
QList<CallKeyKind> callKeyKindsMakeable();

// What a key may do with race calls.
enum class CallKeyScope { send, answer, listen };

// The member whose wire value equals `value`; `listen` for anything else.
CallKeyScope callKeyScopeParse(const QJsonValue& value);
QString callKeyScopeWire(CallKeyScope scope);
QString callKeyScopeTitle(CallKeyScope scope);
QString callKeyScopeSubtitle(CallKeyScope scope);
// "CallKeyScope.send" (logs).
QString callKeyScopeText(CallKeyScope scope);
QList<CallKeyScope> callKeyScopes();

// One call key as the backend lists it: only its public part, never the
// secret (that comes once, in the answer that makes the key).
struct CallKey {
  QString id;
  QString prefix;  // "qorrc_" when the answer has none
  QString label;   // "Key" when the answer has none
  CallKeyKind kind = CallKeyKind::other;
  CallKeyScope scope = CallKeyScope::listen;
  QDateTime expiresAt;  // 1 January 1970 UTC when the answer has none: expired
  std::optional<QDateTime> lastUsedAt;
  std::optional<QDateTime> revokedAt;
  std::optional<QDateTime> suspendedUntil;  // paused for a while after refused calls
  bool mine = false;                        // the signed-in user's own key
  std::optional<QString> rider;             // the owner's name, for other riders' keys

  // Reads a row of "fn_race_call_keys"; a field of the wrong JSON type
  // fails the read (RecordFormatError).
  static CallKey fromJson(const QJsonObject& row);
  // Not revoked and its expiry after `now`; a suspension does not count.
  bool liveAt(const QDateTime& now) const;
};

// A team's keys as one user may see them.
struct CallKeyList {
  QList<CallKey> keys;        // in the order of the answer
  bool canRevokeAny = false;  // the team's owner or a manager: every key of the team
  int liveMax = 5;            // the most live keys one user may hold

  // The empty list for an answer that is no map; a key that does not read fails the whole read.
  static CallKeyList fromJson(const QJsonValue& answer);
  QList<CallKey> mine() const;
  QList<CallKey> others() const;
  // How many of the user's own keys are live at `now`.
  int liveMineAt(const QDateTime& now) const;
};

}  // namespace qor
