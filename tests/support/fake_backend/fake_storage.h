#pragma once

#include "tests/support/fake_backend/fake_http.h"
#include "tests/support/fake_backend/fake_jwt.h"

#include <QDateTime>
#include <QHash>
#include <QMap>

#include <optional>

namespace qor::test {

struct FakeObject {
  QString id;
  QByteArray data;
  QByteArray contentType;
  QByteArray cacheControl;
  QString owner;  // the uploading user's id; empty when anonymous
  QDateTime createdAt;
  QDateTime updatedAt;
};

// The buckets and objects behind /storage/v1. Errors come as HTTP 400 with
// {"statusCode","code","error","message"}, as the storage server answers.
class FakeStorage {
 public:
  explicit FakeStorage(const FakeJwt& jwt) : jwt_(jwt) {}
  FakeStorage(const FakeStorage&) = delete;
  FakeStorage& operator=(const FakeStorage&) = delete;

  void addBucket(const QString& name, bool isPublic = true);
  bool hasBucket(const QString& name) const { return buckets_.contains(name); }
  QStringList bucketNames() const { return buckets_.keys(); }
  void putObject(const QString& bucket, const QString& path, const QByteArray& data,
                 const QByteArray& contentType = "application/octet-stream");
  std::optional<FakeObject> object(const QString& bucket, const QString& path) const;
  QStringList objectPaths(const QString& bucket) const;

  // Answers /storage/v1/<subpath> (subpath decoded).
  FakeReply handle(const FakeRequest& request, const QString& subpath);
  // Whether a request needs no access token (public and signed downloads).
  static bool isOpenPath(const FakeRequest& request, const QString& subpath);

 private:
  struct Bucket {
    bool isPublic = true;
    QMap<QString, FakeObject> objects;
  };

  FakeReply upload(const FakeRequest& request, const QString& bucket, const QString& path);
  FakeReply download(const FakeRequest& request, const QString& bucket, const QString& path);
  FakeReply sign(const FakeRequest& request, const QString& bucket, const QString& path);
  FakeReply signMany(const FakeRequest& request, const QString& bucket);
  FakeReply signedDownload(const FakeRequest& request, const QString& bucket, const QString& path);
  FakeReply removeMany(const FakeRequest& request, const QString& bucket);
  FakeReply list(const FakeRequest& request, const QString& bucket);

  QString signedUrl(const QString& bucket, const QString& path, qint64 expiresIn) const;
  QJsonObject objectJson(const QString& name, const FakeObject& object) const;

  const FakeJwt& jwt_;
  QHash<QString, Bucket> buckets_;
};

}  // namespace qor::test
