#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace qor::backend::wire {

// Whether an HTTP status is a success (2xx).
inline bool isSuccess(int status) {
  return status >= 200 && status < 300;
}

// Any JSON text as a value, scalars included ("42", "\"x\"", "null").
// Nothing when the bytes are not JSON; an empty or blank body is not JSON.
std::optional<QJsonValue> parseJson(const QByteArray& bytes);

// Compact JSON text of any value, scalars included; undefined becomes "null".
QByteArray toJson(const QJsonValue& value);

// One path segment, every character outside A-Z a-z 0-9 - . _ ~ percent-encoded
// (so "/" inside a segment cannot add a level).
QByteArray encodeSegment(const QString& segment);

// Whether a segment would be read as a dot segment ("." or "..") by a URL
// normaliser on the way: such a segment could move the request elsewhere.
bool isDotSegment(const QString& segment);

// The base URL with encoded segments appended to its path; the base's own
// query and fragment are kept as they are.
QUrl appendSegments(const QUrl& base, const QList<QByteArray>& encodedSegments);

}  // namespace qor::backend::wire
