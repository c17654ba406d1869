#pragma once

#include "lib/backend/storage_types.h"
#include "lib/net/http_types.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace qor::backend {

// The objects of one storage bucket. Object paths are "folder/file.ext";
// each segment is percent-encoded on the way, "/" kept between segments.
// Failures throw StorageError; transport failures pass through unchanged.
class StorageBucket {
 public:
  // POST /object/<bucket>/<path> with the raw bytes, content-type,
  // cache-control "max-age=<s>" and x-upsert.
  QCoro::Task<StorageUploadResult> upload(QString path, QByteArray bytes, StorageFileOptions options = {}) const;
  // The same as PUT: replaces an existing object.
  QCoro::Task<StorageUploadResult> update(QString path, QByteArray bytes, StorageFileOptions options = {}) const;
  // <project>/storage/v1/object/public/<bucket>/<path> (for public buckets; no request).
  QString publicUrl(const QString& path) const;
  // A full URL that reads the object for `expiresInSeconds`.
  QCoro::Task<QString> createSignedUrl(QString path, int expiresInSeconds) const;
  // Signed URLs for many objects in one call; items fail one by one.
  QCoro::Task<QList<StorageSignedUrl>> createSignedUrls(QStringList paths, int expiresInSeconds) const;
  // Removes the objects; gives those that were removed (missing ones are absent).
  QCoro::Task<QList<StorageObject>> remove(QStringList paths) const;
  QCoro::Task<QByteArray> download(QString path) const;
  // The objects and folders directly under `prefix`.
  QCoro::Task<QList<StorageObject>> list(QString prefix = {}, StorageListOptions options = {}) const;

  const QString& name() const { return bucket_; }

 private:
  friend class StorageClient;
  StorageBucket(net::HttpClient* http, QUrl storageUrl, QString bucket);

  static QCoro::Task<StorageUploadResult> sendUpload(net::HttpClient* http, QUrl storageUrl, QString bucket,
                                                     QByteArray method, QString path, QByteArray bytes,
                                                     StorageFileOptions options);
  static QCoro::Task<QString> signOne(net::HttpClient* http, QUrl storageUrl, QString bucket, QString path,
                                      int expiresIn);
  static QCoro::Task<QList<StorageSignedUrl>> signMany(net::HttpClient* http, QUrl storageUrl, QString bucket,
                                                       QStringList paths, int expiresIn);
  static QCoro::Task<QList<StorageObject>> removeMany(net::HttpClient* http, QUrl storageUrl, QString bucket,
                                                      QStringList paths);
  static QCoro::Task<QByteArray> fetch(net::HttpClient* http, QUrl storageUrl, QString bucket, QString path);
  static QCoro::Task<QList<StorageObject>> listObjects(net::HttpClient* http, QUrl storageUrl, QString bucket,
                                                       QString prefix, StorageListOptions options);

  net::HttpClient* http_;
  QUrl storageUrl_;
  QString bucket_;
};

}  // namespace qor::backend
