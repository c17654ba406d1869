#include "lib/backend/backend_wire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qor::backend::wire {

std::optional<QJsonValue> parseJson(const QByteArray& bytes) {
  const QByteArray trimmed = bytes.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(trimmed, &error);
  if (error.error == QJsonParseError::NoError) {
    if (doc.isObject()) return QJsonValue(doc.object());
    if (doc.isArray()) return QJsonValue(doc.array());
  }
  // Scalars: a one-element array around the text parses exactly when the
  // text is one JSON value ("1,2" gives two elements and is refused).
  doc = QJsonDocument::fromJson(QByteArray("[" + trimmed + "]"), &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
  const QJsonArray wrapped = doc.array();
  if (wrapped.size() != 1) return std::nullopt;
  return wrapped.first();
}

QByteArray toJson(const QJsonValue& value) {
  if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
  if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
  if (value.isUndefined()) return QByteArrayLiteral("null");
  const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray encodeSegment(const QString& segment) {
  return QUrl::toPercentEncoding(segment);
}

bool isDotSegment(const QString& segment) {
  return segment == QStringLiteral(".") || segment == QStringLiteral("..");
}

QUrl appendSegments(const QUrl& base, const QList<QByteArray>& encodedSegments) {
  QString path = base.path(QUrl::FullyEncoded);
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  for (const QByteArray& segment : encodedSegments) path += QLatin1Char('/') + QString::fromLatin1(segment);
  QUrl url = base;
  // Tolerant mode takes the %XX sequences as the encoding they are.
  url.setPath(path, QUrl::TolerantMode);
  return url;
}

}  // namespace qor::backend::wire
