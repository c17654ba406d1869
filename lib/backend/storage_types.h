#pragma once

#include "lib/backend/backend_errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor::backend {

// How an uploaded object is stored.
struct StorageFileOptions {
  QString contentType;                            // empty: application/octet-stream
  QString cacheControl = QStringLiteral("3600");  // seconds, sent as "max-age=<s>"
  bool upsert = false;                            // overwrite an existing object
};

// The answer of an upload: {"Id","Key":"<bucket>/<path>"}.
struct StorageUploadResult {
  QString id;
  QString key;
};

// One item of a batch of signed URLs: the full URL, or the item's error.
struct StorageSignedUrl {
  QString path;
  QString signedUrl;  // empty when this item failed
  QString error;      // empty when it worked
};

struct StorageListOptions {
  int limit = 100;
  int offset = 0;
  QString sortColumn = QStringLiteral("name");
  QString sortOrder = QStringLiteral("asc");
  QString search;  // sent only when given
};

// An object (or, with no id, a folder) as listing and removal describe it.
struct StorageObject {
  QString name;
  QString id;
  QString bucketId;
  QJsonObject metadata;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> updatedAt;
  std::optional<QDateTime> lastAccessedAt;

  static StorageObject fromJson(const QJsonObject& json);
};

// The error of a non-2xx storage answer. The body's own statusCode and code
// win over the HTTP status ({"statusCode":"404","code":"NoSuchKey",
// "error":"not_found","message"}): code falls back to "error", message to
// "error" and then to the body text; statusCode to the HTTP status.
StorageError storageErrorFromResponse(int httpStatus, const QByteArray& body);

// "<bucket>/<path>" with each segment percent-encoded and "/" kept between
// them; leading "/" of the path dropped. Throws StorageError (code
// "InvalidKey") for an empty bucket or path, or for a "." or ".." segment,
// which would move the request to another address.
QByteArray encodeObjectPath(const QString& bucket, const QString& path);
QByteArray encodeBucket(const QString& bucket);

}  // namespace qor::backend
