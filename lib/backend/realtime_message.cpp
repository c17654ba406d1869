/*
 * Converts a RealtimeMessage to the JSON text of one frame and back. Writing builds the text by
 * hand to fix the member order, which QJsonObject would sort by key; reading insists on topic and
 * event only and fills the rest with empty values.
 */
#include "lib/backend/realtime_message.h"

#include "lib/base/checked_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace qor::backend {

namespace {

// A JSON string literal with the escaping QJsonDocument uses.
QString jsonString(const QString& s) {
  // QJsonDocument takes only an array or an object at the top, so the string is wrapped in an
  // array and the two brackets are cut off again.
  const QByteArray arr = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(arr.mid(1, arr.size() - 2));
}

QString refText(const QJsonValue& v) {
  // The number 7 and the text "7" both give "7", so refs compare equal to those from makeRef().
  if (v.isString()) return v.toString();
  if (const auto n = jsonWholeInteger(v, OutOfRange::refuse)) return QString::number(*n);
  return {};
}

}  // namespace

QString RealtimeMessage::encode() const {
  QString out = QStringLiteral("{\"topic\":") + jsonString(topic) + QStringLiteral(",\"event\":") + jsonString(event) +
                QStringLiteral(",\"payload\":") +
                QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)) + QStringLiteral(",\"ref\":") +
                (ref.isEmpty() ? QStringLiteral("null") : jsonString(ref));
  if (!joinRef.isEmpty()) out += QStringLiteral(",\"join_ref\":") + jsonString(joinRef);
  out += QLatin1Char('}');
  return out;
}

std::optional<RealtimeMessage> RealtimeMessage::decode(const QString& text) {
  QJsonParseError error{};
  const QByteArray bytes = text.toUtf8();
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  const QJsonValue topic = o.value(QStringLiteral("topic"));
  const QJsonValue event = o.value(QStringLiteral("event"));
  if (!topic.isString() || !event.isString()) return std::nullopt;
  RealtimeMessage m;
  m.topic = topic.toString();
  m.event = event.toString();
  // A missing payload, or one that is not an object, becomes an empty object; the frame is still
  // accepted.
  m.payload = o.value(QStringLiteral("payload")).toObject();
  m.ref = refText(o.value(QStringLiteral("ref")));
  m.joinRef = refText(o.value(QStringLiteral("join_ref")));
  // Counts bytes, not QString characters: an "é" adds two.
  m.wireBytes = bytes.size();
  return m;
}

}  // namespace qor::backend
