/*
 * Turns untrusted JSON into small checked values and builds the texts and MACs that the hub sends
 * or compares. A client frame first passes readDeckHubFrame, and the resulting object then goes to
 * the hello, auth or message parser that suits the stage of the connection. The parsers answer
 * nothing on bad input instead of throwing, and copy just the fields they checked. Outgoing
 * messages go through orderedJsonObject, which keeps the order of the fields. No connection state
 * is held here, so the order of the handshake is up to the caller.
 */
#include "lib/deck/deck_hub_protocol.h"

#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace qor::deck {

namespace {

const QString kType = QStringLiteral("type");
const QString kArea = QStringLiteral("DeckHub");

// Upper-case digits fail, so a caller that wants to accept them must lower the text first, as
// readKeyRow does.
bool isLowerHex(QStringView text, qsizetype length) {
  if (text.size() != length) return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f'))) return false;
  }
  return true;
}

// A text of 1 to `max` characters (UTF-16 units, as the protocol counts them).
std::optional<QString> boundedText(const QJsonValue& value, qsizetype max) {
  if (!value.isString()) return std::nullopt;
  QString text = value.toString();
  if (text.isEmpty() || text.size() > max) return std::nullopt;
  return text;
}

// The bytes of a hex key, two digits at a time; a last lone digit is ignored.
// Keys reach this only after their 64-digit check, so a bad pair is a fault.
QByteArray hexBytes(const QString& keyHex) {
  const QByteArray lower = keyHex.toLower().toLatin1();
  QByteArray out;
  out.reserve(lower.size() / 2);
  // Each pair of digits gives one byte: "0aff" becomes the two bytes 10 and 255.
  for (qsizetype i = 0; i + 1 < lower.size(); i += 2) {
    bool ok = false;
    const int byte = QByteArray(lower.constData() + i, 2).toInt(&ok, 16);
    if (!ok) throw Error(QStringLiteral("FormatException"), QStringLiteral("not a hexadecimal key"));
    out.append(static_cast<char>(byte));
  }
  return out;
}

QByteArray valueJson(const QJsonValue& value) {
  // A one-entry array is the one way QJsonDocument writes a bare value.
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  // Cuts the brackets off again: the number 12 is written as "[12]", four characters, and the
  // middle two are kept.
  return array.mid(1, array.size() - 2);
}

// Appends the key of one row of the list, or says why the row cannot be
// read. The reason names fields only, never a value: a hash is a secret.
std::optional<QString> readKeyRow(const QJsonValue& entry, QList<DeckHubKey>& keys) {
  if (!entry.isObject()) return QStringLiteral("not an object");
  const QJsonObject o = entry.toObject();
  const QJsonValue prefix = o.value(QStringLiteral("prefix"));
  const QJsonValue hash = o.value(QStringLiteral("hash"));
  if (!prefix.isString()) return QStringLiteral("no prefix text");
  if (!hash.isString()) return QStringLiteral("no hash text");
  // Lowered before the check, so an upper-case hash is accepted and stored in one form. Keys are
  // compared by prefix and hash, and a mere change of case between two lists must not make a key
  // look replaced.
  const QString lowered = hash.toString().toLower();
  if (!isLowerHex(lowered, 64)) return QStringLiteral("hash is not 64 hexadecimal digits");
  const QJsonValue label = o.value(QStringLiteral("label"));
  if (!label.isUndefined() && !label.isNull() && !label.isString()) return QStringLiteral("label is not a text");
  // Appended after the last check, so a skipped row leaves nothing in the list. The label is
  // checked but not kept.
  keys.append(DeckHubKey{prefix.toString(), lowered});
  return std::nullopt;
}

}  // namespace

QList<DeckHubKey> DeckHubKey::listFromJson(const QJsonValue& answer) {
  // An answer that is not an object, or has no "keys" array, gives an empty list and not an error.
  QList<DeckHubKey> keys;
  if (!answer.isObject()) return keys;
  const QJsonValue list = answer.toObject().value(QStringLiteral("keys"));
  if (!list.isArray()) return keys;
  const QJsonArray rows = list.toArray();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    // One row that cannot be read costs that key only: failing the whole list
    // would keep the hub on the list it held, revoked keys and all.
    if (const std::optional<QString> why = readKeyRow(rows.at(i), keys))
      log(kArea, QStringLiteral("key row %1 skipped: ").arg(i) + *why);
  }
  return keys;
}

// The result is built anew from the checked field, so extra fields in the client's message go no
// further.
std::optional<DeckHubMessage> DeckHubMessage::parse(const QJsonObject& message) {
  const QJsonValue type = message.value(kType);
  if (type == QJsonValue(QStringLiteral("select"))) {
    const QJsonValue rk = message.value(QStringLiteral("rk"));
    // A missing "rk" and an explicit null mean the same and both come out as null. An empty text
    // is refused by boundedText instead.
    if (rk.isUndefined() || rk.isNull())
      return DeckHubMessage{QStringLiteral("select"), QJsonObject{{QStringLiteral("rk"), QJsonValue::Null}}};
    if (auto text = boundedText(rk, 64))
      return DeckHubMessage{QStringLiteral("select"), QJsonObject{{QStringLiteral("rk"), *text}}};
    return std::nullopt;
  }
  if (type == QJsonValue(QStringLiteral("press"))) {
    const QJsonValue action = message.value(QStringLiteral("action"));
    // Matched exactly and with case against the fixed list; any other name makes the whole message
    // unreadable.
    if (action.isString() && deckHubActions().contains(action.toString()))
      return DeckHubMessage{QStringLiteral("press"), QJsonObject{{QStringLiteral("action"), action.toString()}}};
    return std::nullopt;
  }
  if (type == QJsonValue(QStringLiteral("selftest"))) {
    if (auto label = boundedText(message.value(QStringLiteral("label")), 60))
      return DeckHubMessage{QStringLiteral("selftest"), QJsonObject{{QStringLiteral("label"), *label}}};
    return std::nullopt;
  }
  return std::nullopt;
}

QString DeckHubMessage::toString() const {
  QStringList entries;
  for (auto it = data.begin(); it != data.end(); ++it) {
    const QJsonValue v = it.value();
    // Texts are shown without quotes and other values as JSON, so a select of nothing ends in {rk:
    // null}.
    entries.append(it.key() + QStringLiteral(": ") + (v.isString() ? v.toString() : QString::fromUtf8(valueJson(v))));
  }
  return QStringLiteral("DeckHubMessage(") + type + QStringLiteral(", {") + entries.join(QStringLiteral(", ")) +
         QStringLiteral("})");
}

const QStringList& deckHubActions() {
  static const QStringList actions{
      QStringLiteral("briefing.prev"), QStringLiteral("briefing.next"),  QStringLiteral("briefing.present"),
      QStringLiteral("briefing.pen"),  QStringLiteral("briefing.clear"), QStringLiteral("briefing.hand"),
      QStringLiteral("briefing.word"), QStringLiteral("briefing.ready"), QStringLiteral("open.hud"),
      QStringLiteral("open.cockpit"),  QStringLiteral("open.briefing"),
  };
  return actions;
}

QString deckHubNonce() {
  QByteArray bytes(16, Qt::Uninitialized);
  QRandomGenerator* secure = QRandomGenerator::system();
  // The upper bound is exclusive, so each draw gives 0 to 255 and fills one byte; the array holds
  // no defined content before this loop.
  for (char& b : bytes) b = static_cast<char>(secure->bounded(256));
  return QString::fromLatin1(bytes.toHex());
}

bool isDeckHubNonce(const QJsonValue& value) {
  return value.isString() && isLowerHex(value.toString(), 32);
}

// The key is the 32 bytes that the 64 digits stand for, not the text of the digits. The other side
// must decode it too or the MACs will differ. Throws Error when a pair is not hexadecimal.
QString deckHubHmac(const QString& keyHex, const QString& message) {
  const QByteArray mac =
      QMessageAuthenticationCode::hash(message.toUtf8(), hexBytes(keyHex), QCryptographicHash::Sha256);
  return QString::fromLatin1(mac.toHex());
}

// With port 5000, "a" and "b" the text signed is "app|5000|a|b". The port ties a MAC to one
// running hub.
QString deckHubAppMac(const QString& keyHex, int port, const QString& first, const QString& second) {
  return deckHubHmac(
      keyHex, QStringLiteral("app|") + QString::number(port) + QLatin1Char('|') + first + QLatin1Char('|') + second);
}

// The leading word differs from the app's, so a MAC made by one side does not match what is
// expected of the other, even for the same values.
QString deckHubPluginMac(const QString& keyHex, int port, const QString& first, const QString& second) {
  return deckHubHmac(
      keyHex, QStringLiteral("plugin|") + QString::number(port) + QLatin1Char('|') + first + QLatin1Char('|') + second);
}

bool constantTimeEquals(const QString& a, const QString& b) {
  const QByteArray x = a.toUtf8();
  const QByteArray y = b.toUtf8();
  const qsizetype n = x.size();
  const qsizetype m = y.size();
  // Every byte of the first is visited whatever the second holds, so the
  // time tells nothing of where they first differ.
  quint64 diff = static_cast<quint64>(n) ^ static_cast<quint64>(m);
  // The lengths were mixed in above because this loop stops at the end of the first text: for "ab"
  // and "abc" both visited bytes agree, but 2 xor 3 is 1, so the result is still unequal.
  for (qsizetype i = 0; i < n; ++i) {
    const auto other = i < m ? static_cast<quint8>(y[i]) : quint8(0);
    diff |= static_cast<quint8>(static_cast<quint8>(x[i]) ^ other);
  }
  return diff == 0;
}

std::optional<QJsonObject> readDeckHubFrame(const QString& text) {
  // The length is checked before the text is converted and parsed, so an oversized frame costs no
  // parsing.
  if (text.size() > kDeckHubMaxMessageChars) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object();
}

std::optional<DeckHubHello> DeckHubHello::parse(const QJsonObject& message) {
  if (message.value(kType) != QJsonValue(QStringLiteral("hello"))) return std::nullopt;
  const QJsonValue protocol = message.value(QStringLiteral("protocol"));
  // JSON has one kind of number, so 1 and 1.0 both pass, while 1.5 and the text "1" do not.
  if (!protocol.isDouble() || protocol.toDouble() != kDeckHubProtocol) return std::nullopt;
  auto prefix = boundedText(message.value(QStringLiteral("prefix")), 64);
  const QJsonValue nonce = message.value(QStringLiteral("nonce_p"));
  if (!prefix || !isDeckHubNonce(nonce)) return std::nullopt;
  return DeckHubHello{*prefix, nonce.toString()};
}

std::optional<QString> deckHubAuthMac(const QJsonObject& message) {
  if (message.value(kType) != QJsonValue(QStringLiteral("auth"))) return std::nullopt;
  const QJsonValue mac = message.value(QStringLiteral("mac"));
  if (!mac.isString()) return std::nullopt;
  // The MACs computed here are lower-case, so a client may send its digits in either case. The
  // length is not checked: a wrong one simply fails the comparison.
  return mac.toString().toLower();
}

// Written by hand because QJsonObject sorts its keys and would lose the given order. A key given
// twice is written twice.
QByteArray orderedJsonObject(const DeckHubFields& fields) {
  QByteArray out("{");
  bool first = true;
  for (const auto& [key, value] : fields) {
    if (!first) out.append(',');
    first = false;
    // The key goes through the JSON writer as well, which adds its quotes and escapes.
    out.append(valueJson(key));
    out.append(':');
    out.append(valueJson(value));
  }
  out.append('}');
  return out;
}

QByteArray deckHubMessageJson(const QString& type, const DeckHubFields& fields) {
  DeckHubFields all;
  all.reserve(fields.size() + 1);
  all.append({kType, type});
  // A field that is itself named "type" is dropped, so the message type stays first and appears
  // once.
  for (const auto& field : fields)
    if (field.first != kType) all.append(field);
  return orderedJsonObject(all);
}

}  // namespace qor::deck
