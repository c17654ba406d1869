#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The wire protocol (version 1) between the local deck hub and the Stream Deck
// plugins on the same computer: the handshake's nonces and MACs, the reading
// of client frames and messages, and the reading of the backend's key list.
// Everything here is pure but the nonce, which draws from the system's
// secure random source.
namespace qor::deck {

inline constexpr int kDeckHubProtocol = 1;
// The longest client message read, in characters of its text.
inline constexpr qsizetype kDeckHubMaxMessageChars = 16384;

// One deck key the backend lists for the signed-in user. The hash is the
// shared MAC key of the handshake: it lives in memory only and is never
// written to a file or a log.
struct DeckHubKey {
  QString prefix;  // matched exactly
  QString hash;    // 64 lower-case hexadecimal digits

  bool operator==(const DeckHubKey&) const = default;

  // The keys in the answer of "fn_deck_hub_keys", in order. A row that
  // cannot be read (not an object, no prefix or hash text, a hash that is
  // not 64 hex digits, a "label" that is neither a text nor null) is skipped
  // and logged with its position; the others still load. Never throws.
  static QList<DeckHubKey> listFromJson(const QJsonValue& answer);
};

// What an authenticated client asked of the app.
struct DeckHubMessage {
  QString type;      // "select", "press" or "selftest"
  QJsonObject data;  // one entry: "rk" (text or null), "action" or "label"

  bool operator==(const DeckHubMessage&) const = default;

  // A client message after the welcome; nothing when it is not one of the three.
  static std::optional<DeckHubMessage> parse(const QJsonObject& message);
  QString toString() const;
};

// The eleven deck actions a "press" may carry, in their order.
const QStringList& deckHubActions();

// A fresh nonce: 16 bytes from the system's secure generator as 32 lower-case hex digits.
QString deckHubNonce();
bool isDeckHubNonce(const QJsonValue& value);

// HMAC-SHA-256 of the message's UTF-8 bytes under the bytes of the hex key, as 64 lower-case hex digits.
QString deckHubHmac(const QString& keyHex, const QString& message);
// "app|" port "|" first "|" second, and "plugin|" ... under the key.
QString deckHubAppMac(const QString& keyHex, int port, const QString& first, const QString& second);
QString deckHubPluginMac(const QString& keyHex, int port, const QString& first, const QString& second);

// Whether the texts are equal, in time that depends only on the length of the first.
bool constantTimeEquals(const QString& a, const QString& b);

// A client frame as the hub reads it: a text of at most 16,384 characters
// that decodes to a JSON object; nothing otherwise.
std::optional<QJsonObject> readDeckHubFrame(const QString& text);

// A hello the hub accepts: "protocol" 1, a prefix of 1 to 64 characters and a valid nonce.
struct DeckHubHello {
  QString prefix;
  QString nonceP;
  static std::optional<DeckHubHello> parse(const QJsonObject& message);
};

// The mac of an auth ("type" "auth" and a text "mac"), lower-cased; nothing otherwise.
std::optional<QString> deckHubAuthMac(const QJsonObject& message);

// Fields in the order they are written, after "type".
using DeckHubFields = QList<std::pair<QString, QJsonValue>>;
// The compact JSON text of one hub message: "type" first, then the fields in their order.
QByteArray deckHubMessageJson(const QString& type, const DeckHubFields& fields);
// A compact JSON object with keys in the given order.
QByteArray orderedJsonObject(const DeckHubFields& fields);

}  // namespace qor::deck
