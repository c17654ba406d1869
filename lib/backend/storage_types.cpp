/*
 * Converts between storage wire data and the types callers use: JSON into objects and errors, and
 * bucket and path names into encoded URL parts. Reading is tolerant, with missing or mistyped
 * fields left empty, while encoding throws on names that cannot address an object.
 */
#include "lib/backend/storage_types.h"

#include "lib/backend/backend_wire.h"
#include "lib/base/checked_number.h"

namespace qor::backend {

namespace {

// A missing, non-text or unreadable time gives no value, so a time that is present is valid and in
// UTC.
std::optional<QDateTime> timeOf(const QJsonValue& v) {
  if (!v.isString()) return std::nullopt;
  QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
  if (!t.isValid()) return std::nullopt;
  return t.toUTC();
}

QString textOf(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (const auto n = jsonWholeInteger(v, OutOfRange::refuse)) return QString::number(*n);
  return {};
}

// Built locally but shaped like a server refusal, so callers handle both in the same way.
StorageError invalidKey() {
  return StorageError(QStringLiteral("Invalid object path"), QStringLiteral("400"), QStringLiteral("InvalidKey"));
}

}  // namespace

StorageObject StorageObject::fromJson(const QJsonObject& json) {
  StorageObject o;
  o.name = json.value(QStringLiteral("name")).toString();
  o.id = json.value(QStringLiteral("id")).toString();
  o.bucketId = json.value(QStringLiteral("bucket_id")).toString();
  o.metadata = json.value(QStringLiteral("metadata")).toObject();
  o.createdAt = timeOf(json.value(QStringLiteral("created_at")));
  o.updatedAt = timeOf(json.value(QStringLiteral("updated_at")));
  o.lastAccessedAt = timeOf(json.value(QStringLiteral("last_accessed_at")));
  return o;
}

// Each field falls back in turn: the message to "error" and then to the raw body, the code to
// "error". With HTTP status 400, {"statusCode":"404","error":"not_found"} gives status code "404",
// "not_found" as both code and message, and keeps 400 as the HTTP status.
StorageError storageErrorFromResponse(int httpStatus, const QByteArray& body) {
  const QString text = QString::fromUtf8(body);
  const auto parsed = wire::parseJson(body);
  if (!parsed || !parsed->isObject()) return StorageError(text, QString::number(httpStatus), {}, httpStatus);
  const QJsonObject o = parsed->toObject();
  QString statusCode = textOf(o.value(QStringLiteral("statusCode")));
  if (statusCode.isEmpty()) statusCode = QString::number(httpStatus);
  QString code = textOf(o.value(QStringLiteral("code")));
  const QString error = textOf(o.value(QStringLiteral("error")));
  if (code.isEmpty()) code = error;
  QString message = textOf(o.value(QStringLiteral("message")));
  if (message.isEmpty()) message = error;
  if (message.isEmpty()) message = text;
  return StorageError(message, statusCode, code, httpStatus);
}

QByteArray encodeBucket(const QString& bucket) {
  if (bucket.isEmpty() || wire::isDotSegment(bucket)) throw invalidKey();
  return wire::encodeSegment(bucket);
}

// Leading slashes are dropped, so "/x/a.png" in bucket "b" gives "b/x/a.png"; a path of slashes
// alone is refused as empty.
QByteArray encodeObjectPath(const QString& bucket, const QString& path) {
  QByteArray out = encodeBucket(bucket);
  qsizetype start = 0;
  while (start < path.size() && path.at(start) == QLatin1Char('/')) ++start;
  const QString rest = path.mid(start);
  if (rest.isEmpty()) throw invalidKey();
  for (const QString& segment : rest.split(QLatin1Char('/'))) {
    // URL handling may resolve dot segments, which would make the request address a different
    // path.
    if (wire::isDotSegment(segment)) throw invalidKey();
    out += '/' + wire::encodeSegment(segment);
  }
  return out;
}

}  // namespace qor::backend
